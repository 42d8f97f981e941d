#pragma once

#include "WalkthroughViewControllerDelegate.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

#include <QList>
#include <QStringList>

class UIButton;
class UIImageView;
class UILabel;
class UIPageControl;

// The first-run introduction: pages side by side in a paging scroll view, with one title, one
// description, page dots and previous/next/skip buttons over them that follow the current page.
// It reports what the user does to its delegate, which ends it.
class WalkthroughViewController : public UIViewController, public UIScrollViewDelegate
{
    Q_OBJECT
public:
    // The page's image leaves this much of the page's bottom to the texts and buttons.
    static constexpr double ImageBottomInset = 200;
    // After a size change the pager goes back to its page this much later.
    static constexpr int SizeChangeReturnMilliseconds = 100;

    explicit WalkthroughViewController(QObject *parent = nullptr);

    WalkthroughViewControllerDelegate *delegate = nullptr;
    UIPageControl *pageControl;
    UIButton *nextButton;
    UIButton *prevButton;
    UIButton *closeButton;
    UILabel *titleLabel;
    UIImageView *bgImageView;
    UILabel *descriptionLabel;
    UIScrollView *scrollview;
    QList<UIViewController *> controllers;
    QStringList onbTitle;
    QStringList onbDesc;

    // The page shown, from the scroll position alone.
    int currentPage() const;
    UIViewController *currentPageController() const;
    int pageCount() const { return int(controllers.size()); }

    // Appends a page with its image; the pager owns it. Callable before the view has loaded.
    void addPage(UIViewController *page, const QString &imageName);

    void nextPage();
    void prevPage();
    void close();
    void pageControlDidTouch();
    void updatePageDisplay();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF &size) override;

    void scrollViewDidScroll(UIScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView *scrollView) override;

protected:
    // The arrow keys turn the pages; they never close the walkthrough.
    bool keyPressed(UIKeyInput key) override;

private:
    void scrollToPage(int page);
    void showTexts(int page);
    // Places the pages side by side, each the scroll view's size; a new width keeps the page
    // that was shown in sight.
    void layoutPages();

    double m_pageWidth = 0;
};
