/*
 * Answers a collection view's questions from its data source and delegate, with plain fallbacks
 * when they are not set.
 */
#include "UICollectionView.h"

QSizeF UICollectionViewDelegate::sizeForItem(UICollectionView *collection, int)
{
    return collection->itemSize();
}

int UICollectionView::count() const
{
    return m_dataSource ? m_dataSource->numberOfItems(const_cast<UICollectionView *>(this)) : 0;
}

QObject *UICollectionView::cellAt(int item)
{
    return m_dataSource ? m_dataSource->cellForItem(this, item) : nullptr;
}

void UICollectionView::userDidSelect(int item)
{
    // An index outside 0 to count() - 1 does not reach the delegate.
    if (m_delegate && item >= 0 && item < count())
        m_delegate->didSelectItem(this, item);
}

QSizeF UICollectionView::sizeAt(int item)
{
    return m_delegate ? m_delegate->sizeForItem(this, item) : m_itemSize;
}
