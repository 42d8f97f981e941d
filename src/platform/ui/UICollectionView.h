/*
 * Lets a screen fill a grid through two interfaces: the data source supplies the item count and
 * the cells, and the delegate hears selections and may size items one by one. The view stores
 * neither items nor cells here; count() and cellAt() ask the data source at each call.
 */
#pragma once

#include "UIReusingListView.h"

class UICollectionView;

class UICollectionViewDataSource
{
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual int numberOfItems(UICollectionView *collection) = 0;
    virtual UIReusableCell *cellForItem(UICollectionView *collection, int item) = 0;
};

// Both methods have defaults, so a delegate overrides only what it needs.
class UICollectionViewDelegate
{
public:
    virtual ~UICollectionViewDelegate() = default;
    virtual void didSelectItem(UICollectionView *, int) {}
    // Flow layout: the size of one item.
    virtual QSizeF sizeForItem(UICollectionView *collection, int item);
};

// A grid of cells laid out in rows, left to right.
class UICollectionView : public UIReusingListView
{
    Q_OBJECT
    Q_PROPERTY(QSizeF itemSize READ itemSize WRITE setItemSize NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)

public:
    using UIReusingListView::UIReusingListView;
    QString kind() const override { return QStringLiteral("collection"); }

    void setDataSource(UICollectionViewDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(UICollectionViewDelegate *delegate) { m_delegate = delegate; }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size) { assign(m_itemSize, size); }
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing) { assign(m_spacing, spacing); }

    int count() const override;
    QObject *cellAt(int item) override;
    void userDidSelect(int item) override;
    Q_INVOKABLE QSizeF sizeAt(int item);

private:
    // Neither pointer is owned or cleared automatically; each object must outlive the view or be
    // unset with a null first.
    UICollectionViewDataSource *m_dataSource = nullptr;
    UICollectionViewDelegate *m_delegate = nullptr;
    // Used for each item when there is no delegate, or when the delegate keeps the default
    // sizeForItem.
    QSizeF m_itemSize = {100, 100};
    double m_spacing = 8;
};
