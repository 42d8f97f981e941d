/*
 * Shows the approved photos as a two-column grid that follows the database live. viewDidLoad
 * starts observing the gallery list; showDelivery turns each delivery into liveValue and then
 * reloads the grid, whose item count and cells come from liveValue alone. The new list must
 * therefore be in place before the reload. A tapped card opens as a fullscreen overlay that a tap
 * or a go-back key closes, and the add button opens the submission screen on the same database
 * URL.
 */
#include "PhotoViewViewController.h"

#include "AddPhotoBuilder.h"
#include "AddPhotoViewController.h"
#include "GalleryList.h"
#include "PhotoCollectionViewCell.h"
#include "screenkit/DarkColor.h"
#include "screenkit/LoadingOverlay.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/media/images/WebImage.h"
#include "platform/services/UIDevice.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "screenkit/StoredNames.h"

#include <QPointer>

namespace {
constexpr double ItemHeight = 230;
constexpr double HorizontalMargins = 50;

DatabaseReference liveReference(const DatabaseReference &root)
{
    return root.child(DatabaseNames::Gallery);
}
}

PhotoViewViewController::PhotoViewViewController(QObject *parent)
    : BaseViewController(parent),
      collectionView(outlet<UICollectionView>(QStringLiteral("collectionView"))),
      addButton(outlet<UIButton>(QStringLiteral("addButton"))),
      waitingLabel(outlet<UILabel>(QStringLiteral("waitingLabel")))
{
    // The layout connects the grid to this screen and holds its one prototype cell.
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    // With the layout's 9-point side margins, two cards and their spacing fill a row.
    collectionView->setSpacing(16);
    // The identifier must be the one cellForItem dequeues with, or the grid finds no factory for
    // its cells.
    collectionView->registerCell(PhotoCollectionViewCell::ReuseIdentifier, [] { return new PhotoCollectionViewCell; });
    addButton->setImage(QStringLiteral("ic_add"));
    addButton->setAccessibilityLabel(localized(QStringLiteral("Add photo")));
    addButton->setBackgroundColor(darkColor());
    addButton->setCornerRadius(28);
    addButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { askPrayer(); });
    // Hidden until a delivery brings a count; showWaiting decides from then on.
    waitingLabel->setHidden(true);
    waitingLabel->setTextAlignment(UILabel::Center);
    waitingLabel->setNumberOfLines(0);
    waitingLabel->setTextColor(Qt::white);
    waitingLabel->setBackgroundColor(darkColor());
    waitingLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 14));
}

// If the view never loaded, ref and m_observation are still empty and there is nothing to remove.
PhotoViewViewController::~PhotoViewViewController()
{
    // Each opening observes "Live" anew; a closed gallery stops listening.
    if (ref && m_observation)
        liveReference(*ref).removeObserver(*m_observation);
}

void PhotoViewViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(localized(QStringLiteral("Pictures")));
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QString());
    Q_ASSERT(viewModel);
    // The overlay covers the wait for the first data; showDelivery takes it down.
    showLoadingOverlay(this);
    // The reference is kept as a member because the destructor needs the same root to remove the
    // observer.
    ref = Database::databaseWithURL(databaseURL)->reference();
    // The guarded pointer turns null when the screen is destroyed, so a late delivery does nothing
    // instead of calling a dead object.
    QPointer<PhotoViewViewController> self(this);
    m_observation = liveReference(*ref).observe(DataEventType::Value, [self](const DataSnapshot &live) {
        if (self)
            self->showDelivery(live);
    });
}

void PhotoViewViewController::viewWillAppear(bool animated)
{
    // The bar belongs to the navigation controller and is shared by its screens, so it is shown on
    // each appearance and not just once on loading.
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

void PhotoViewViewController::showDelivery(const DataSnapshot &live)
{
    // The full list is kept apart from liveValue because the waiting count needs the unapproved
    // records. With one approved record and two unapproved ones from this device, the grid gets
    // one card and the label speaks of 2 photos.
    const QList<LiveImage> records = GalleryList::records(live);
    hideLoadingOverlay(this);
    liveValue = GalleryList::approved(GalleryList::newestFirst(records));
    // A delivery with approved photos clears the background, which may still hold the message of
    // an earlier empty one.
    if (liveValue.isEmpty())
        showEmptyMessage();
    else
        collectionView->setBackgroundView(nullptr);
    // Without a vendor identifier an empty string is passed; isFromDevice matches nothing for it,
    // so the count is 0 and the label stays hidden.
    showWaiting(GalleryList::waitingFromDevice(records, UIDevice::identifierForVendor().value_or(QString())));
    collectionView->reloadData();
}

void PhotoViewViewController::showEmptyMessage()
{
    collectionView->setEmptyMessage(localized(QStringLiteral("No photos yet")),
                                    localized(QStringLiteral("No photo has been approved yet. Tap + to send a photo "
                                                             "of a place you passed; it shows here once approved.")));
}

void PhotoViewViewController::showWaiting(int count)
{
    waitingLabel->setHidden(count == 0);
    // A count of 0 also takes the plural text, which goes unseen because the label is hidden.
    waitingLabel->setText(count == 1
                              ? localized(QStringLiteral("Your photo is waiting for approval."))
                              : localized(QStringLiteral("%1 of your photos are waiting for approval.")).arg(count));
}

int PhotoViewViewController::numberOfItems(UICollectionView *)
{
    return static_cast<int>(liveValue.size());
}

UIReusableCell *PhotoViewViewController::cellForItem(UICollectionView *collection, int item)
{
    auto *cell = qobject_cast<PhotoCollectionViewCell *>(collection->dequeueReusableCell(PhotoCollectionViewCell::ReuseIdentifier));
    // An item outside liveValue gets its cell back unfilled, which keeps at() within its range.
    if (cell && item >= 0 && item < liveValue.size())
        cell->fill(liveValue.at(item));
    return cell;
}

QSizeF PhotoViewViewController::sizeForItem(UICollectionView *, int)
{
    // On a screen 390 points wide a card is (390 - 50) * 0.5 = 170 points. Two cards, the 16-point
    // spacing and both 9-point margins take 374 points, so the pair fits in one row.
    return {(UIScreen::mainScreen().bounds().width() - HorizontalMargins) * 0.5, ItemHeight};
}

void PhotoViewViewController::didSelectItem(UICollectionView *, int item)
{
    if (item < 0 || item >= liveValue.size())
        return;
    // Each tap builds a new overlay, and whichever way it is closed must both detach and delete
    // it.
    auto *fullscreen = new UIImageView;
    setImageWithURL(fullscreen, imageAddress(liveValue.at(item).URL), {});
    fullscreen->setFrame(UIScreen::mainScreen().bounds());
    fullscreen->setBackgroundColor(Qt::black);
    fullscreen->setContentMode(UIImageView::ScaleAspectFit);
    fullscreen->setUserInteractionEnabled(true);
    fullscreen->setAccessibilityLabel(localized(QStringLiteral("Close the photo")));
    fullscreen->addGestureRecognizer(
        new UITapGestureRecognizer([this](UIGestureRecognizer *sender) { dismissFullscreenImage(sender); }, fullscreen));
    view()->addSubview(fullscreen);
    m_fullscreen = fullscreen;
}

void PhotoViewViewController::dismissFullscreenImage(UIGestureRecognizer *sender)
{
    if (UIView *tapped = sender->view()) {
        tapped->removeFromSuperview();
        // Deletion is deferred because this runs inside the callback of a recognizer attached to
        // the tapped view, which has to exist until the callback returns.
        tapped->deleteLater();
    }
}

// The key is claimed only while a photo is open; otherwise false tells the caller that it was not
// used here.
bool PhotoViewViewController::keyPressed(UIKeyInput key)
{
    if (!isGoBack(key) || !m_fullscreen)
        return false;
    m_fullscreen->removeFromSuperview();
    m_fullscreen->deleteLater();
    return true;
}

void PhotoViewViewController::askPrayer()
{
    showViewController(AddPhotoBuilder::make(databaseURL), nullptr);
}
