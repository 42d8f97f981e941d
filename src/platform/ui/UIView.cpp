#include "UIView.h"

#include "UIGestureRecognizer.h"
#include "platform/foundation/DispatchQueue.h"

#include <cmath>

UIView::UIView(QObject *parent) : QObject(parent) {}

UIView::~UIView()
{
    // Subviews are QObject children and die after this destructor: let them forget this view.
    for (UIView *subview : std::as_const(m_subviews))
        subview->m_superview = nullptr;
    if (m_superview)
        m_superview->m_subviews.removeOne(this);
}

void UIView::addSubview(UIView *view)
{
    if (!view || view == this)
        return;
    view->removeFromSuperview();
    view->m_superview = this;
    view->setParent(this);
    m_subviews.append(view);
    emit subviewsChanged();
}

void UIView::removeFromSuperview()
{
    if (!m_superview)
        return;
    UIView *old = m_superview;
    m_superview = nullptr;
    old->m_subviews.removeOne(this);
    emit old->subviewsChanged();
}

QVariantList UIView::subviewList() const
{
    QVariantList list;
    for (UIView *view : m_subviews)
        list.append(QVariant::fromValue(view));
    return list;
}

void UIView::addGestureRecognizer(UIGestureRecognizer *recognizer)
{
    recognizer->setParent(this);
    recognizer->setView(this);
    m_gestureRecognizers.append(recognizer);
    emit changed();
}

void UIView::endEditing()
{
    emit editingEnded();
    for (UIView *view : findChildren<UIView *>())
        emit view->editingEnded();
}

void UIView::rendererDidLayout(double x, double y, double width, double height)
{
    setFrame(QRectF(x, y, width, height));
}

void UIView::rendererDidTap()
{
    if (!m_userInteractionEnabled)
        return;
    for (UIGestureRecognizer *recognizer : m_gestureRecognizers)
        recognizer->recognize();
}

void UIView::animate(double seconds, const std::function<void()> &animations,
                     std::function<void(bool)> completion)
{
    animations();
    if (completion)
        DispatchQueue::main().asyncAfter(int(std::lround(seconds * 1000)), [completion] { completion(true); });
}
