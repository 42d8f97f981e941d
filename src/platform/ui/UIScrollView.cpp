/*
 * Funnels every offset change, from code, an animation step or the user, through one function that
 * stores it, emits the change and then tells the delegate. At most one animation runs, since each
 * new scroll first stops the last.
 */
#include "UIScrollView.h"

UIScrollView::~UIScrollView()
{
    // The delegate may be gone already; an animation ending now must not reach it.
    m_delegate = nullptr;
    stopAnimation();
}

// An animated request for the current offset starts nothing, so no animation end is reported.
void UIScrollView::setContentOffset(const QPointF &offset, bool animated)
{
    stopAnimation();
    if (!animated || offset == m_contentOffset) {
        moveTo(offset);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_contentOffset);
    animation->setEndValue(offset);
    animation->setDuration(ScrollAnimationMilliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { moveTo(value.toPointF()); });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        if (m_delegate)
            m_delegate->scrollViewDidEndScrollingAnimation(this);
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void UIScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QSizeF visible = frame().size();
    QPointF offset = m_contentOffset;
    // The left and top checks come last, so they win when the rectangle exceeds the view: width
    // 100, offset 0 and a span of 50 to 250 give 150, then 50.
    if (rect.right() > offset.x() + visible.width())
        offset.setX(rect.right() - visible.width());
    if (rect.left() < offset.x())
        offset.setX(rect.left());
    if (rect.bottom() > offset.y() + visible.height())
        offset.setY(rect.bottom() - visible.height());
    if (rect.top() < offset.y())
        offset.setY(rect.top());
    setContentOffset(offset, animated);
}

bool UIScrollView::isScrollAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void UIScrollView::userDidScroll(double x, double y)
{
    stopAnimation();
    moveTo(QPointF(x, y));
}

void UIScrollView::userDidEndDecelerating()
{
    if (m_delegate)
        m_delegate->scrollViewDidEndDecelerating(this);
}

void UIScrollView::moveTo(const QPointF &offset)
{
    // An unchanged offset is silent, which covers the animation's first step, still at its start
    // value.
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    emit changed();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void UIScrollView::stopAnimation()
{
    if (!m_animation)
        return;
    // Interrupted: no end of the scroll animation is reported, as the scroll did not end there.
    m_animation->disconnect(this);
    m_animation->stop();
}
