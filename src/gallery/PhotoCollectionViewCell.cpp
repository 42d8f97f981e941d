/*
 * Sets up a gallery card from its layout and fills it with a record. The constructor sets what
 * stays the same from record to record, while fill replaces only the picture and the text, so a
 * reused cell needs no other reset.
 */
#include "PhotoCollectionViewCell.h"

#include "platform/foundation/Bundle.h"
#include "platform/media/images/WebImage.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {
constexpr double CornerRadius = 22;
constexpr double PictureFadeSeconds = 1;
}

const QString PhotoCollectionViewCell::ReuseIdentifier = QStringLiteral("Cell");

PhotoCollectionViewCell::PhotoCollectionViewCell(QObject *parent)
    : UICollectionViewCell(ReuseIdentifier, QUrl(QStringLiteral("qrc:/storyboards/PhotoView/PhotoCollectionViewCell.qml")),
                           parent),
      contentView(outlet<UIView>(QStringLiteral("contentView"))),
      photoImageView(outlet<UIImageView>(QStringLiteral("photoImageView"))),
      examDesc(outlet<UILabel>(QStringLiteral("examDesc")))
{
    contentView->setCornerRadius(CornerRadius);
    contentView->setClipsToBounds(true);
    contentView->setBackgroundColor(Qt::white);
    setCornerRadius(CornerRadius);
    // The cell itself stays unclipped because its shadow falls outside its bounds and masking
    // would cut it off; the rounded clipping of the content is done on contentView instead.
    setMasksToBounds(false);
    setShadowColor(Qt::black);
    setShadowOpacity(0.1);
    setShadowRadius(8);
    setShadowOffset({0, 5});
    photoImageView->setContentMode(UIImageView::ScaleAspectFill);
    // Aspect fill enlarges a picture until it covers the view, so the part that sticks out has to
    // be clipped.
    photoImageView->setClipsToBounds(true);
    photoImageView->setAccessibilityLabel(localized(QStringLiteral("Photo")));
    examDesc->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 14));
    examDesc->setTextColor(QColor(29, 25, 55));
    // Zero lifts the line limit, so a long description wraps instead of being cut to one line.
    examDesc->setNumberOfLines(0);
}

void PhotoCollectionViewCell::fill(const LiveImage &record)
{
    setImageWithURL(photoImageView, imageAddress(record.URL),
                    {.placeholder = QStringLiteral("ic_place_h"),
                     .showsActivityIndicator = true,
                     .scale = UIScreen::mainScreen().scale(),
                     .fadeSeconds = PictureFadeSeconds});
    examDesc->setText(record.message);
}
