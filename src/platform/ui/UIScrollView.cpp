#include "UIScrollView.h"

void UIScrollView::setContentOffset(const QPointF &offset, bool)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    emit changed();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void UIScrollView::userDidScroll(double x, double y)
{
    setContentOffset(QPointF(x, y));
}

void UIScrollView::userDidEndDecelerating()
{
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}
