/*
 * Keeps the view tree and its frames. A superview lists its subviews and owns them as QObject
 * children; the first m_behindScene of the list are drawn behind the scene's views, so every
 * insertion and removal must keep that count in step. A resize travels down through pinned
 * subviews.
 */
#include "UIView.h"

#include "UIGestureRecognizer.h"
#include "platform/foundation/DispatchQueue.h"

#include <cmath>

namespace {
// The superview's bounds less the insets, never of negative size.
QRectF pinnedFrame(const QRectF &bounds, const QMarginsF &insets)
{
    // Width 100 with insets of 60 on both sides leaves -20, which becomes 0 at x = 60.
    const QRectF inside = bounds.marginsRemoved(insets);
    return QRectF(inside.topLeft(), QSizeF(qMax(0.0, inside.width()), qMax(0.0, inside.height())));
}
}

UIView::UIView(QObject *parent) : QObject(parent) {}

UIView::~UIView()
{
    // Subviews are QObject children and die after this destructor: let them forget this view.
    for (UIView *subview : std::as_const(m_subviews))
        subview->m_superview = nullptr;
    if (m_superview) {
        // The position is looked up before removal, while the view is still in the list.
        if (m_superview->m_subviews.indexOf(this) < m_superview->m_behindScene)
            --m_superview->m_behindScene;
        m_superview->m_subviews.removeOne(this);
    }
}

void UIView::addSubview(UIView *view)
{
    if (!view || view == this)
        return;
    view->removeFromSuperview();
    attach(view, int(m_subviews.size()));
}

void UIView::insertSubview(UIView *view, int index)
{
    if (!view || view == this)
        return;
    view->removeFromSuperview();
    // Clamped after the removal, which may have shortened this very list. With one view behind and
    // two over, index 1 joins those behind and index 2 does not.
    index = qBound(0, index, int(m_subviews.size()));
    if (index <= m_behindScene)
        ++m_behindScene;
    attach(view, index);
}

void UIView::attach(UIView *view, int index)
{
    view->m_superview = this;
    view->setParent(this);
    m_subviews.insert(index, view);
    if (view->m_pinnedInsets)
        view->setFrame(pinnedFrame(bounds(), *view->m_pinnedInsets));
    emit subviewsChanged();
}

void UIView::setFrame(const QRectF &frame)
{
    // Bounds start at zero, so a mere move leaves pinned subviews as they are.
    const bool resized = frame.size() != m_frame.size();
    assign(m_frame, frame);
    if (!resized)
        return;
    for (UIView *subview : std::as_const(m_subviews)) {
        if (subview->m_pinnedInsets)
            subview->setFrame(pinnedFrame(bounds(), *subview->m_pinnedInsets));
    }
}

void UIView::pinEdgesToSuperview(const QMarginsF &insets)
{
    m_pinnedInsets = insets;
    if (m_superview)
        setFrame(pinnedFrame(m_superview->bounds(), insets));
}

// The QObject parent stays, so the old superview still deletes the view unless it is given another
// parent.
void UIView::removeFromSuperview()
{
    if (!m_superview)
        return;
    UIView *old = m_superview;
    m_superview = nullptr;
    if (old->m_subviews.indexOf(this) < old->m_behindScene)
        --old->m_behindScene;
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

QVariantList UIView::subviewsBehindScene() const
{
    return subviewList().mid(0, m_behindScene);
}

QVariantList UIView::subviewsOverScene() const
{
    return subviewList().mid(m_behindScene);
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
    // Walks all QObject descendants, including views that are children without being listed as
    // subviews.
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
    // The new values are stored at once; only completion waits, 0.25 seconds becoming 250
    // milliseconds. It is tied to no view, so what it captures must outlive the wait.
    animations();
    if (completion)
        DispatchQueue::main().asyncAfter(int(std::lround(seconds * 1000)), [completion] { completion(true); });
}
