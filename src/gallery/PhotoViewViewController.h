#pragma once

#include "LiveImage.h"
#include "PhotoViewViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DatabaseReference.h"
#include "platform/ui/UICollectionView.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class UIButton;
class UIImageView;
class UILabel;
class UIGestureRecognizer;

// The gallery: the approved photos of all users in two columns, newest first, kept up to date
// while the screen is open. A card opens its photo full screen; the add button opens the
// photo submission. An empty gallery says so and how to add a photo; photos this device sent
// that wait for approval are counted above the grid.
class PhotoViewViewController : public BaseViewController,
                                public PhotoViewViewModelDelegate,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegate
{
    Q_OBJECT
public:
    explicit PhotoViewViewController(QObject *parent = nullptr);
    ~PhotoViewViewController() override;

    UICollectionView *collectionView;
    UIButton *addButton;
    UILabel *waitingLabel;
    QList<LiveImage> liveValue;
    std::optional<DatabaseReference> ref;
    QString databaseURL;
    std::unique_ptr<PhotoViewViewModelProtocol> viewModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfItems(UICollectionView *collection) override;
    UIReusableCell *cellForItem(UICollectionView *collection, int item) override;
    QSizeF sizeForItem(UICollectionView *collection, int item) override;
    void didSelectItem(UICollectionView *collection, int item) override;

    // The add button: pushes the photo submission.
    void askPrayer();
    void navigationButton() { goBack(); }
    void dismissFullscreenImage(UIGestureRecognizer *sender);

protected:
    // Escape and Alt+Left close the full-screen photo first.
    bool keyPressed(UIKeyInput key) override;

private:
    void showDelivery(const DataSnapshot &live);
    void showEmptyMessage();
    void showWaiting(int count);

    std::optional<DatabaseReference::ObserverHandle> m_observation;
    QPointer<UIImageView> m_fullscreen;
};
