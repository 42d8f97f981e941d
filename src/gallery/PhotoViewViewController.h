#pragma once

#include "LiveImage.h"
#include "PhotoViewViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DatabaseReference.h"
#include "platform/ui/UICollectionView.h"

#include <QList>
#include <memory>
#include <optional>

class UIButton;
class UIGestureRecognizer;

// The gallery: the approved photos of all users in two columns, newest first, kept up to date
// while the screen is open. A card opens its photo full screen; the add button opens the
// photo submission.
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

private:
    void showDelivery(const DataSnapshot &live);

    std::optional<DatabaseReference::ObserverHandle> m_observation;
};
