/*
 * Tracks which page dot is current and turns taps into page steps. A tap moves m_currentPage
 * within the page range, reports ValueChanged if the page moved, and ends with a touch-up.
 */
#pragma once

#include "UIControl.h"

class UIPageControl : public UIControl
{
    Q_OBJECT
    Q_PROPERTY(int numberOfPages READ numberOfPages WRITE setNumberOfPages NOTIFY changed)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY changed)
    Q_PROPERTY(QColor pageIndicatorTintColor READ pageIndicatorTintColor WRITE setPageIndicatorTintColor NOTIFY changed)
    Q_PROPERTY(QColor currentPageIndicatorTintColor READ currentPageIndicatorTintColor WRITE setCurrentPageIndicatorTintColor NOTIFY changed)

public:
    using UIControl::UIControl;
    QString kind() const override { return QStringLiteral("pageControl"); }

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int pages) { assign(m_numberOfPages, pages); }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { assign(m_currentPage, page); }
    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor &color) { assign(m_tint, color); }
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color) { assign(m_currentTint, color); }

    // Renderer event: a tap beside the current dot, on its trailing side (forward) or its
    // leading side, moves one page that way, then the finger lifts inside the control.
    Q_INVOKABLE void userDidTap(bool forward)
    {
        // On the last of three pages, a forward tap gives qBound(0, 3, 2) = 2, so the page stays.
        // With no pages the inner qMax keeps the upper limit at 0, as qBound needs a maximum not
        // below its minimum.
        const int page = qBound(0, m_currentPage + (forward ? 1 : -1), qMax(0, m_numberOfPages - 1));
        if (page != m_currentPage) {
            // The page is stored first, so ValueChanged actions read the new one. Calling
            // setCurrentPage from code does not send that event.
            setCurrentPage(page);
            sendActions(Event::ValueChanged);
        }
        // Sent even when the page did not move, after any ValueChanged.
        touchUpInside();
    }

private:
    int m_numberOfPages = 0;
    int m_currentPage = 0;
    QColor m_tint = QColor(255, 255, 255, 90);
    QColor m_currentTint = Qt::white;
};
