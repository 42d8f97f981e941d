#pragma once

#include "UIView.h"

#include <QPointer>
#include <QVariantAnimation>

class UIScrollView;

class UIScrollViewDelegate
{
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView *) {}
    // A scroll the user started (drag, then fling or paging snap) came to rest.
    virtual void scrollViewDidEndDecelerating(UIScrollView *) {}
    // An animated scroll the code started came to rest.
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView *) {}
};

// A scrolling view; its pages or content are subviews. Scrolls the code asks for are animated
// here, so the delegate hears the same offsets with or without a renderer; the renderer reports
// the user's drags and flings as offsets, and when such a scroll comes to rest.
class UIScrollView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset NOTIFY changed)
    Q_PROPERTY(QSizeF contentSize READ contentSize WRITE setContentSize NOTIFY changed)
    Q_PROPERTY(bool pagingEnabled READ isPagingEnabled WRITE setPagingEnabled NOTIFY changed)
    Q_PROPERTY(bool showsHorizontalScrollIndicator READ showsHorizontalScrollIndicator WRITE setShowsHorizontalScrollIndicator NOTIFY changed)
    Q_PROPERTY(bool showsVerticalScrollIndicator READ showsVerticalScrollIndicator WRITE setShowsVerticalScrollIndicator NOTIFY changed)

public:
    // How long a scroll the code asks for takes when animated.
    static constexpr int ScrollAnimationMilliseconds = 300;

    using UIView::UIView;
    ~UIScrollView() override;
    QString kind() const override { return QStringLiteral("scroll"); }

    void setDelegate(UIScrollViewDelegate *delegate) { m_delegate = delegate; }
    QPointF contentOffset() const { return m_contentOffset; }
    // Animated, the offset moves there over ScrollAnimationMilliseconds and the delegate hears
    // scrollViewDidEndScrollingAnimation at the end; otherwise it is there at once.
    void setContentOffset(const QPointF &offset, bool animated = false);
    // Scrolls as little as needed to show `rect` (content coordinates) whole.
    void scrollRectToVisible(const QRectF &rect, bool animated);
    bool isScrollAnimating() const;
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size) { assign(m_contentSize, size); }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool paging) { assign(m_pagingEnabled, paging); }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { assign(m_showsHorizontalIndicator, shows); }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { assign(m_showsVerticalIndicator, shows); }

    // Renderer events: the user moved the content (a touch also stops a running scroll
    // animation); a scroll the user started came to rest.
    Q_INVOKABLE void userDidScroll(double x, double y);
    Q_INVOKABLE void userDidEndDecelerating();

private:
    void moveTo(const QPointF &offset);
    void stopAnimation();

    UIScrollViewDelegate *m_delegate = nullptr;
    QPointF m_contentOffset;
    QSizeF m_contentSize;
    bool m_pagingEnabled = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    QPointer<QVariantAnimation> m_animation;
};
