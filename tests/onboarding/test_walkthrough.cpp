/*
 * Exercises the walkthrough pager on its own, with no window: the test lays its view out at 390 by
 * 844 and plays the renderer, feeding in scroll offsets and taps. Results are read from the
 * labels, buttons and scroll view, and from the calls the delegate spy recorded in order. A scroll
 * begun by a button or the page control is animated, so those tests wait for it to settle, whereas
 * a hand drag is complete when scrollTo() returns. Each test begins with a new pager on its first
 * page and an empty call list.
 */
#include "app/SceneRegistry.h"
#include "onboarding/WalkBuilder.h"
#include "onboarding/WalkthroughViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "support/TestDataDirectory.h"

#include <QTest>
#include <memory>

namespace {
constexpr double Width = 390;
constexpr double Height = 844;
// Longer than a scroll animation.
constexpr int ScrollSettleMs = UIScrollView::ScrollAnimationMilliseconds + 200;

// Writes down what the pager reports, in order.
struct DelegateSpy : WalkthroughViewControllerDelegate
{
    void walkthroughCloseButtonPressed() override { calls << QStringLiteral("close"); }
    void walkthroughNextButtonPressed() override { calls << QStringLiteral("next"); }
    void walkthroughPrevButtonPressed() override { calls << QStringLiteral("prev"); }
    void walkthroughPageDidChange(int page) override { calls << QStringLiteral("page %1").arg(page); }
    QStringList calls;
};

// A page that follows the scrolling.
class FollowingPage : public UIViewController, public WalkthroughPage
{
public:
    void walkthroughDidScrollTo(double position, double offset) override { seen.append({position, offset}); }
    QList<QPair<double, double>> seen;
};

QString text(const char *key)
{
    return localized(QString::fromLatin1(key));
}
}

class WalkthroughTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesGetTheirImagesAboveTheBottom();
    void firstPageHasNoPreviousButton();
    void nextShowsTheNextTextsBeforeTheScroll();
    void handDragUpdatesTheDisplayWhenDecelerationEnds();
    void nextOnTheLastPageClosesWithoutScrolling();
    void pageControlScrollsToItsPage();
    void sizeChangeKeepsThePage();
    void pagesHearTheirRelativeOffset();

private:
    // Shown the way the window shows it: loaded, laid out, about to appear.
    void show();
    void scrollTo(int page);

    TestDataDirectory m_data;
    // Points to m_spy as its delegate. Since m_spy is declared later and thus destroyed earlier,
    // cleanup() has to release the pager after each test.
    std::unique_ptr<WalkthroughViewController> m_pager;
    DelegateSpy m_spy;
};

void WalkthroughTest::init()
{
    registerScenes();
    m_pager.reset(WalkBuilder::make());
    m_pager->delegate = &m_spy;
    show();
    // Whatever was reported while the pager was first shown is dropped, so a test sees just the
    // calls it causes.
    m_spy.calls.clear();
}

void WalkthroughTest::cleanup()
{
    m_pager.reset();
}

void WalkthroughTest::show()
{
    // No renderer runs here, so this call supplies the size from which the pages get their frames.
    m_pager->view()->rendererDidLayout(0, 0, Width, Height);
    m_pager->beginAppearance(false);
}

void WalkthroughTest::scrollTo(int page)
{
    // A hand drag: the renderer reports the offsets, then the end of the deceleration.
    const double start = m_pager->scrollview->contentOffset().x();
    // From page 0 to page 2 the distance is 780, so the reports are 130, 260 and so on up to 780.
    // The last step is 6/6 and lands exactly on the page.
    constexpr int Steps = 6;
    for (int step = 1; step <= Steps; ++step)
        m_pager->scrollview->userDidScroll(start + (page * Width - start) * step / Steps, 0);
    // Without this report the pager would go on treating the drag as unfinished and keep its old
    // texts.
    m_pager->scrollview->userDidEndDecelerating();
}

void WalkthroughTest::pagesGetTheirImagesAboveTheBottom()
{
    QCOMPARE(m_pager->pageCount(), 3);
    const QStringList images = {QStringLiteral("ic_onb3"), QStringLiteral("ic_onb2"), QStringLiteral("ic_onb1")};
    for (int i = 0; i < 3; ++i) {
        UIView *page = m_pager->controllers.at(i)->view();
        // Pages stand side by side: at x 0, 390 and 780, which adds up to the content width of
        // 1170 checked below.
        QCOMPARE(page->frame(), QRectF(Width * i, 0, Width, Height));
        UIView *imageArea = page->subviews().constFirst();
        QCOMPARE(imageArea->frame(), QRectF(0, 0, Width, Height - WalkthroughViewController::ImageBottomInset));
        auto *image = qobject_cast<UIImageView *>(imageArea->subviews().constFirst());
        QVERIFY(image);
        QCOMPARE(image->imageName(), images.at(i));
        QCOMPARE(image->frame(), imageArea->bounds());
        QCOMPARE(image->contentMode(), int(UIImageView::ScaleAspectFill));
        QVERIFY(image->clipsToBounds());
    }
    QCOMPARE(m_pager->scrollview->contentSize(), QSizeF(Width * 3, Height));
    // The pages lie behind the texts and buttons of the scene.
    QCOMPARE(int(m_pager->view()->subviewsBehindScene().size()), 1);
}

void WalkthroughTest::firstPageHasNoPreviousButton()
{
    QCOMPARE(m_pager->currentPage(), 0);
    QVERIFY(m_pager->prevButton->isHidden());
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE1"));
    QCOMPARE(m_pager->nextButton->title(), text("CONTINUE"));
    QCOMPARE(m_pager->closeButton->title(), text("SKIP"));
    QCOMPARE(m_pager->pageControl->numberOfPages(), 3);

    // The tap is sent although the button is hidden, so the pager itself has to refuse it: no
    // scroll and no report to the delegate.
    m_pager->prevButton->touchUpInside();
    QTest::qWait(ScrollSettleMs);
    QCOMPARE(m_pager->scrollview->contentOffset(), QPointF());
    QVERIFY(m_spy.calls.isEmpty());
}

void WalkthroughTest::nextShowsTheNextTextsBeforeTheScroll()
{
    m_pager->nextButton->touchUpInside();
    // The labels change at once; the page control follows when the scroll ends.
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE2"));
    QCOMPARE(m_pager->descriptionLabel->text(), text("ONBOARDING_DESC2"));
    QCOMPARE(m_pager->pageControl->currentPage(), 0);
    QCOMPARE(m_spy.calls, QStringList{QStringLiteral("next")});

    QTest::qWait(ScrollSettleMs);
    QCOMPARE(m_pager->scrollview->contentOffset(), QPointF(Width, 0));
    QCOMPARE(m_pager->pageControl->currentPage(), 1);
    QVERIFY(!m_pager->prevButton->isHidden());
    QCOMPARE(m_spy.calls, (QStringList{QStringLiteral("next"), QStringLiteral("page 1")}));

    // Going back differs from going forward: here the labels wait for the end of the scroll.
    m_pager->prevButton->touchUpInside();
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE2"));  // until the scroll ends
    QTest::qWait(ScrollSettleMs);
    QCOMPARE(m_pager->currentPage(), 0);
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE1"));
    QCOMPARE(m_spy.calls.mid(2), (QStringList{QStringLiteral("prev"), QStringLiteral("page 0")}));
}

void WalkthroughTest::handDragUpdatesTheDisplayWhenDecelerationEnds()
{
    // 585 lies halfway between pages 1 and 2. Lacking the end of the deceleration, it must not
    // change the texts; scrollTo(2) then goes on from there.
    m_pager->scrollview->userDidScroll(Width * 1.5, 0);
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE1"));  // still dragging
    scrollTo(2);
    QCOMPARE(m_pager->currentPage(), 2);
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE3"));
    QCOMPARE(m_pager->descriptionLabel->text(), text("ONBOARDING_DESC3"));
    QCOMPARE(m_pager->pageControl->currentPage(), 2);
    QCOMPARE(m_pager->nextButton->title(), text("GET_STARTED"));
    QVERIFY(!m_pager->prevButton->isHidden());
    // One report although the drag went past page 1: pages are reported where the scroll ends, not
    // along the way.
    QCOMPARE(m_spy.calls, QStringList{QStringLiteral("page 2")});
}

void WalkthroughTest::nextOnTheLastPageClosesWithoutScrolling()
{
    scrollTo(2);
    m_spy.calls.clear();
    m_pager->nextButton->touchUpInside();
    QTest::qWait(ScrollSettleMs);
    QCOMPARE(m_spy.calls, QStringList{QStringLiteral("close")});
    QCOMPARE(m_pager->scrollview->contentOffset(), QPointF(Width * 2, 0));
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE3"));

    m_pager->closeButton->touchUpInside();
    QCOMPARE(m_spy.calls, (QStringList{QStringLiteral("close"), QStringLiteral("close")}));
}

void WalkthroughTest::pageControlScrollsToItsPage()
{
    m_pager->pageControl->userDidTap(true);
    QTest::qWait(ScrollSettleMs);
    QCOMPARE(m_pager->currentPage(), 1);
    QCOMPARE(m_pager->pageControl->currentPage(), 1);
    QCOMPARE(m_pager->titleLabel->text(), text("ONBOARDING_TITLE2"));
}

void WalkthroughTest::sizeChangeKeepsThePage()
{
    scrollTo(1);
    // Turned to landscape, or a window dragged to another size step by step: the size change is
    // announced, then the new size is laid out, and the page shown stays in sight throughout.
    for (const QSizeF &size : {QSizeF(Height, Width), QSizeF(Width + 40, Height), QSizeF(Width + 80, Height)}) {
        m_pager->transitionToSize(size);
        m_pager->view()->rendererDidLayout(0, 0, size.width(), size.height());
        // Page 1 starts at one page width, so frame and offset must both move to 844, then 430,
        // then 470. An offset left at 390 in a view 844 wide would show parts of pages 0 and 1.
        QCOMPARE(m_pager->controllers.at(1)->view()->frame(), QRectF(size.width(), 0, size.width(), size.height()));
        QCOMPARE(m_pager->scrollview->contentOffset(), QPointF(size.width(), 0));
        QCOMPARE(m_pager->currentPage(), 1);
    }
    // The pager goes back to its page a set time after a size change; this covers that delay and
    // the scroll. Only the last width, 470, may remain.
    QTest::qWait(WalkthroughViewController::SizeChangeReturnMilliseconds + ScrollSettleMs);
    QCOMPARE(m_pager->scrollview->contentOffset(), QPointF(Width + 80, 0));
    QCOMPARE(m_pager->currentPage(), 1);

    // A pager gone before the return is not kept for it.
    m_pager->transitionToSize(QSizeF(Width, Height));
    m_pager.reset();
    // Outlasts the pending return, so it comes due here with its pager already deleted and must
    // not touch it.
    QTest::qWait(WalkthroughViewController::SizeChangeReturnMilliseconds * 2);
}

void WalkthroughTest::pagesHearTheirRelativeOffset()
{
    auto *pager = new WalkthroughViewController;
    std::unique_ptr<WalkthroughViewController> owner(pager);
    QList<FollowingPage *> pages;
    // Four pages, so that one of them can reach the edge of the range at -2.
    for (int i = 0; i < 4; ++i) {
        pages << new FollowingPage;
        pager->addPage(pages.last(), QStringLiteral("ic_onb1"));
    }
    pager->view()->rendererDidLayout(0, 0, Width, Height);
    // With offset 195, page 0 gets (195 + 390) / 390 = 1.5 and page 3 gets (585 - 1170) / 390 =
    // -1.5. The single entries also show that the layout before reported nothing.
    pager->scrollview->userDidScroll(Width / 2, 0);
    // (offset + width - width * i) / width, reported while strictly between -2 and 2.
    QCOMPARE(pages.at(0)->seen, (QList<QPair<double, double>>{{Width / 2, 1.5}}));
    QCOMPARE(pages.at(1)->seen, (QList<QPair<double, double>>{{Width / 2, 0.5}}));
    QCOMPARE(pages.at(2)->seen, (QList<QPair<double, double>>{{Width / 2, -0.5}}));
    QCOMPARE(pages.at(3)->seen, (QList<QPair<double, double>>{{Width / 2, -1.5}}));
    // Here page 3 comes to (390 - 1170) / 390 = -2 exactly, so its count stays at one.
    pager->scrollview->userDidScroll(0, 0);
    QCOMPARE(int(pages.at(3)->seen.size()), 1);  // -2 is out of range
}

QTEST_MAIN(WalkthroughTest)
#include "test_walkthrough.moc"
