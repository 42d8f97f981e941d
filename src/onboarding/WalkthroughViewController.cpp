/*
 * Runs a horizontal pager whose current page is derived from the scroll offset rather than stored.
 * Buttons, arrow keys and page dots lead to scrollToPage(), which starts an animated scroll; when
 * that or a swipe comes to rest, updatePageDisplay() brings dots, buttons and texts in line and
 * tells the delegate. Pages may be added before the view has loaded; layoutPages() places them
 * then and again when the scroll view reports a change. The pager does not close itself but asks
 * its delegate to.
 */
#include "WalkthroughViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"

#include <QPointer>

namespace {
// A page's relative offset further than this from the screen is not reported to it.
constexpr double ScrollReportRange = 2;

// The image that covers a page except for its bottom, where the texts and buttons lie.
void addImageArea(UIView *pageView, const QString &imageName)
{
    auto *imageArea = new UIView;
    pageView->addSubview(imageArea);
    imageArea->pinEdgesToSuperview(QMarginsF(0, 0, 0, WalkthroughViewController::ImageBottomInset));
    auto *image = new UIImageView;
    image->setContentMode(UIImageView::ScaleAspectFill);
    // Aspect fill lets the image exceed its area, so it is clipped to stay off the texts and the
    // neighbouring pages.
    image->setClipsToBounds(true);
    image->setImage(imageName);
    imageArea->addSubview(image);
    image->pinEdgesToSuperview();
}
}

WalkthroughViewController::WalkthroughViewController(QObject *parent)
    : UIViewController(parent),
      pageControl(outlet<UIPageControl>(QStringLiteral("pageControl"))),
      nextButton(outlet<UIButton>(QStringLiteral("nextButton"))),
      prevButton(outlet<UIButton>(QStringLiteral("prevButton"))),
      closeButton(outlet<UIButton>(QStringLiteral("closeButton"))),
      titleLabel(outlet<UILabel>(QStringLiteral("titleLabel"))),
      bgImageView(outlet<UIImageView>(QStringLiteral("bgImageView"))),
      descriptionLabel(outlet<UILabel>(QStringLiteral("descriptionLabel"))),
      scrollview(new UIScrollView(this))
{
    scrollview->setShowsHorizontalScrollIndicator(false);
    scrollview->setShowsVerticalScrollIndicator(false);
    scrollview->setPagingEnabled(true);
    // The pages are framed by hand, so a change of the scroll view has to lay them out again.
    connect(scrollview, &UIView::changed, this, &WalkthroughViewController::layoutPages);
    // The storyboard's connections.
    nextButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { nextPage(); });
    prevButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { prevPage(); });
    // The scene gives it only a back arrow.
    prevButton->setAccessibilityLabel(localized(QStringLiteral("Back")));
    closeButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { close(); });
}

int WalkthroughViewController::currentPage() const
{
    // The scroll view stands in the controller's view once that has loaded; until then, and
    // while the view has no width, this is page 0.
    const double width = scrollview->superview() ? scrollview->superview()->frame().width() : 0;
    // The cast cuts the fraction off: at width 400 an offset of 790 is still page 1, and 800 is
    // page 2.
    return width > 0 ? int(scrollview->contentOffset().x() / width) : 0;
}

UIViewController *WalkthroughViewController::currentPageController() const
{
    // value() gives null for an index outside the list, as when no page has been added yet.
    return controllers.value(currentPage());
}

void WalkthroughViewController::addPage(UIViewController *page, const QString &imageName)
{
    controllers.append(page);
    page->setParent(this);
    UIView *pageView = page->view();
    scrollview->addSubview(pageView);
    layoutPages();
    addImageArea(pageView, imageName);
}

void WalkthroughViewController::layoutPages()
{
    const QSizeF size = scrollview->frame().size();
    // The page is worked out from the old width before that is replaced: at width 400 and offset
    // 800 it is page 2, and after a change to 600 the offset becomes 1200. Rounding picks the
    // nearer page if a scroll is under way.
    const int page = m_pageWidth > 0 ? qRound(scrollview->contentOffset().x() / m_pageWidth) : 0;
    const bool resized = size.width() != m_pageWidth;
    // Stored before the setters below, so that if one of them signals a change, the nested call
    // sees no resize.
    m_pageWidth = size.width();
    for (int i = 0; i < controllers.size(); ++i)
        controllers.at(i)->view()->setFrame(QRectF(QPointF(size.width() * i, 0), size));
    scrollview->setContentSize(QSizeF(size.width() * controllers.size(), size.height()));
    // Page 0 starts at offset 0 whatever the width, so it needs no correction.
    if (resized && page > 0)
        scrollview->setContentOffset(QPointF(size.width() * page, 0));
}

void WalkthroughViewController::viewDidLoad()
{
    pageControl->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { pageControlDidTouch(); });
    scrollview->setDelegate(this);
    // Indexed by page number in showTexts(), in parallel with onbDesc.
    onbTitle = {QStringLiteral("ONBOARDING_TITLE1"), QStringLiteral("ONBOARDING_TITLE2"),
                QStringLiteral("ONBOARDING_TITLE3"), QStringLiteral("ONBOARDING_TITLE4")};
    onbDesc = {QStringLiteral("ONBOARDING_DESC1"), QStringLiteral("ONBOARDING_DESC2"),
               QStringLiteral("ONBOARDING_DESC3"), QStringLiteral("ONBOARDING_DESC4")};
    // Inserted at the bottom so that the storyboard's labels and buttons stay above the pages.
    view()->insertSubview(scrollview, 0);
    scrollview->pinEdgesToSuperview();
    showTexts(0);
}

void WalkthroughViewController::viewWillAppear(bool animated)
{
    updatePageDisplay();
    pageControl->setNumberOfPages(pageCount());
    pageControl->setCurrentPage(0);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}

void WalkthroughViewController::updatePageDisplay()
{
    const int page = currentPage();
    pageControl->setCurrentPage(page);
    if (delegate)
        delegate->walkthroughPageDidChange(page);
    // With three pages this is page 2, the same page on which nextPage() closes instead of
    // scrolling.
    if (page == pageCount() - 1) {
        nextButton->setTitle(localized(QStringLiteral("GET_STARTED")));
    } else {
        nextButton->setHidden(false);
        nextButton->setTitle(localized(QStringLiteral("CONTINUE")));
    }
    showTexts(page);
    closeButton->setTitle(localized(QStringLiteral("SKIP")));
    prevButton->setHidden(page == 0);
}

void WalkthroughViewController::showTexts(int page)
{
    // value() instead of an index operator keeps a page number beyond the lists from being an
    // out-of-range access.
    titleLabel->setText(localized(onbTitle.value(page)));
    descriptionLabel->setText(localized(onbDesc.value(page)));
}

void WalkthroughViewController::nextPage()
{
    const int next = currentPage() + 1;
    // On the last page, and also when there are no pages at all, next means close.
    if (next >= pageCount()) {
        if (delegate)
            delegate->walkthroughCloseButtonPressed();
        return;
    }
    // The new texts appear as the scroll starts; updatePageDisplay() sets them again once it has
    // come to rest.
    showTexts(next);
    if (delegate)
        delegate->walkthroughNextButtonPressed();
    scrollToPage(next);
}

void WalkthroughViewController::prevPage()
{
    const int page = currentPage();
    if (page == 0)
        return;
    if (delegate)
        delegate->walkthroughPrevButtonPressed();
    // Here the texts change only when the scroll has ended, through updatePageDisplay().
    scrollToPage(page - 1);
}

bool WalkthroughViewController::keyPressed(UIKeyInput key)
{
    if (key == UIKeyInput::Left && currentPage() > 0) {
        prevPage();
        return true;
    }
    // The bound keeps nextPage() out of its closing branch on the last page; the key then counts
    // as unhandled.
    if (key == UIKeyInput::Right && currentPage() + 1 < pageCount()) {
        nextPage();
        return true;
    }
    return false;
}

void WalkthroughViewController::close()
{
    if (delegate)
        delegate->walkthroughCloseButtonPressed();
}

void WalkthroughViewController::pageControlDidTouch()
{
    scrollToPage(pageControl->currentPage());
}

void WalkthroughViewController::scrollToPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    const QRectF frame = scrollview->frame();
    // The target is the page's own rectangle: a width of 400 puts page 2 at x 800. The scroll is
    // animated, so currentPage() still gives the old page right after this call.
    scrollview->scrollRectToVisible(QRectF(QPointF(frame.width() * page, frame.y()), frame.size()), true);
}

void WalkthroughViewController::scrollViewDidScroll(UIScrollView *scrollView)
{
    const double width = view()->frame().width();
    if (width <= 0)
        return;
    const double position = scrollView->contentOffset().x();
    for (int i = 0; i < controllers.size(); ++i) {
        // Only a controller that also implements WalkthroughPage is told about the scrolling;
        // plain pages are passed over.
        auto *page = dynamic_cast<WalkthroughPage *>(controllers.at(i));
        if (!page)
            continue;
        // At width 400 and position 600, halfway from page 1 to page 2, page 1 gets 1.5 and page 2
        // gets 0.5, while page 0 would get 2.5 and is left out.
        const double offset = (position + width - width * i) / width;
        if (offset > -ScrollReportRange && offset < ScrollReportRange)
            page->walkthroughDidScrollTo(position, offset);
    }
}

void WalkthroughViewController::scrollViewDidEndDecelerating(UIScrollView *)
{
    // A swipe ends here and a programmed scroll in scrollViewDidEndScrollingAnimation(), so both
    // have to bring the display up to date.
    updatePageDisplay();
}

void WalkthroughViewController::scrollViewDidEndScrollingAnimation(UIScrollView *)
{
    updatePageDisplay();
}

void WalkthroughViewController::viewWillTransitionToSize(const QSizeF &)
{
    // Read now, since the same offset divided by a new width could give another page. QPointer
    // skips the return if the pager is gone by then.
    const int page = currentPage();
    DispatchQueue::main().asyncAfter(SizeChangeReturnMilliseconds, [pager = QPointer(this), page] {
        if (pager)
            pager->scrollToPage(page);
    });
}
