#pragma once

#include "UIView.h"

class UIScrollView;

class UIScrollViewDelegate
{
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView *) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView *) {}
};

// A scrolling view; its pages or content are subviews. The renderer reports the offset as the
// user scrolls, and when a scroll comes to rest.
class UIScrollView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset NOTIFY changed)
    Q_PROPERTY(QSizeF contentSize READ contentSize WRITE setContentSize NOTIFY changed)
    Q_PROPERTY(bool pagingEnabled READ isPagingEnabled WRITE setPagingEnabled NOTIFY changed)
    Q_PROPERTY(bool showsHorizontalScrollIndicator READ showsHorizontalScrollIndicator WRITE setShowsHorizontalScrollIndicator NOTIFY changed)

public:
    using UIView::UIView;
    QString kind() const override { return QStringLiteral("scroll"); }

    void setDelegate(UIScrollViewDelegate *delegate) { m_delegate = delegate; }
    QPointF contentOffset() const { return m_contentOffset; }
    void setContentOffset(const QPointF &offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF &size) { assign(m_contentSize, size); }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool paging) { assign(m_pagingEnabled, paging); }
    bool showsHorizontalScrollIndicator() const { return m_showsIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { assign(m_showsIndicator, shows); }

    // Renderer events: the user moved the content; a scroll came to rest.
    Q_INVOKABLE void userDidScroll(double x, double y);
    Q_INVOKABLE void userDidEndDecelerating();

private:
    UIScrollViewDelegate *m_delegate = nullptr;
    QPointF m_contentOffset;
    QSizeF m_contentSize;
    bool m_pagingEnabled = false;
    bool m_showsIndicator = true;
};
