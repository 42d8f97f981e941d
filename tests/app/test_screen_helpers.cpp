/*
 * Tests the helpers that screens share: building a screen with its view model, the back button,
 * alerts, the loading overlay and the settings page. A small sample screen is built through the
 * same buildScene template. initTestCase launches the app and registers the sample scene, and the
 * other tests rely on both. Fades and alert handlers finish on the main queue, so the tests let it
 * run before they look at the outcome.
 */
#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "screenkit/AppSettingsPage.h"
#include "screenkit/BaseViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/SceneBuilder.h"
#include "screenkit/UtilsClass.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/services/PlatformSettingsViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "support/TestDataDirectory.h"

#include <QTest>
#include <QTimer>

namespace {
class SampleViewController;

// Declares no calls, since the tests only check which screen a view model's delegate points to.
class SampleViewModelDelegate
{
public:
    virtual ~SampleViewModelDelegate() = default;
};
using SampleViewModelProtocol = ViewModelProtocol<SampleViewModelDelegate>;
class SampleViewModel : public SampleViewModelProtocol
{
};

class SampleViewController : public BaseViewController, public SampleViewModelDelegate
{
    Q_OBJECT
public:
    using BaseViewController::BaseViewController;
    // The screen owns its view model, whose delegate in turn points back at the screen.
    std::unique_ptr<SampleViewModelProtocol> viewModel;
    void viewDidLoad() override
    {
        // Runs when the view loads, so a screen fresh from make() has no bar buttons until it is
        // pushed.
        setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QStringLiteral("Next"));
    }
};

struct SampleBuilder
{
    // The two names must match those registered in initTestCase, or there is no scene to build
    // from.
    static SampleViewController *make() { return buildScene<SampleViewController, SampleViewModel>("Sample", "Sample"); }
};

}

class ScreenHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void makeGivesDistinctScreensEachWithItsOwnViewModel();
    void backButtonPopsAndDoesNothingOutsideNavigation();
    void confirmationOffersConfirmThenCancel();
    void overlayShowsOnceAndHidesAfterFade();
    void hidingWithoutOverlayDoesNothing();
    void loadingIsWaitedForWhileItsProgressMoves();
    void appSettingsOpenThePlatformPageOverTheScreen();

private:
    // Declared before m_delegate, so the data directory is set up before the delegate is
    // constructed and goes away after it.
    TestDataDirectory m_data;
    AppDelegate m_delegate;
};

void ScreenHelpersTest::initTestCase()
{
    QVERIFY(m_delegate.didFinishLaunchingWithOptions(std::nullopt));
    // The factory creates a new screen on each call, which is what keeps two made screens
    // distinct.
    UIStoryboard::registerScene(QStringLiteral("Sample"), QStringLiteral("Sample"), [] { return new SampleViewController; });
}

void ScreenHelpersTest::makeGivesDistinctScreensEachWithItsOwnViewModel()
{
    std::unique_ptr<SampleViewController> first(SampleBuilder::make());
    std::unique_ptr<SampleViewController> second(SampleBuilder::make());
    QVERIFY(first.get() != second.get());
    QVERIFY(first->viewModel && second->viewModel);
    QVERIFY(first->viewModel.get() != second->viewModel.get());
    // The delegate is the screen's second base class, so its address differs from that of the
    // screen object; the cast gives the pointer to compare with.
    QCOMPARE(first->viewModel->delegate, static_cast<SampleViewModelDelegate *>(first.get()));
    QCOMPARE(second->viewModel->delegate, static_cast<SampleViewModelDelegate *>(second.get()));
    // Building a screen must not load its view yet. isViewLoaded() asks without triggering the
    // load.
    QVERIFY(!first->isViewLoaded());
}

void ScreenHelpersTest::backButtonPopsAndDoesNothingOutsideNavigation()
{
    auto *bottom = new UIViewController;
    UINavigationController navigation(bottom);
    SampleViewController *top = SampleBuilder::make();
    navigation.pushViewController(top, true);
    UIBarButtonItem *back = top->navigationItem()->leftBarButtonItem();
    QVERIFY(back);
    QCOMPARE(back->imageName(), QStringLiteral("ic_backArrow"));
    // The tap pops `top`, so from here on only `bottom` is looked at.
    back->tap();
    QCOMPARE(navigation.viewControllers().size(), 1);
    QCOMPARE(navigation.topViewController(), bottom);

    std::unique_ptr<SampleViewController> alone(SampleBuilder::make());
    // Called directly, as this screen's view was never loaded and there is no button to tap.
    alone->goBack();
    QVERIFY(!alone->navigationController());
}

void ScreenHelpersTest::confirmationOffersConfirmThenCancel()
{
    UIViewController presenter;
    int confirmed = 0;
    UtilsClass::shared().showConfirmation(&presenter, QStringLiteral("Alert"), QStringLiteral("Are you sure stop record?"),
                                          QStringLiteral("Yes"), QStringLiteral("No"), [&] { ++confirmed; });
    auto *alert = qobject_cast<UIAlertController *>(presenter.presentedViewController());
    QVERIFY(alert);
    QVERIFY(!alert->isActionSheet());
    QCOMPARE(alert->title(), QStringLiteral("Alert"));
    QCOMPARE(alert->actions().size(), 2);
    QCOMPARE(alert->actions().at(0)->title(), QStringLiteral("Yes"));
    QCOMPARE(alert->actions().at(0)->style(), UIAlertAction::Style::Default);
    QCOMPARE(alert->actions().at(1)->title(), QStringLiteral("No"));
    QCOMPARE(alert->actions().at(1)->style(), UIAlertAction::Style::Cancel);
    alert->tapAction(QStringLiteral("No"));
    // Nothing signals that a handler was not called, so the test waits a fixed 400 ms: time for
    // the alert to go and for a wrongly called handler to show up in `confirmed`.
    runMainQueueFor(400);
    QCOMPARE(confirmed, 0);
    QVERIFY(!presenter.presentedViewController());

    UtilsClass::shared().showConfirmation(&presenter, QStringLiteral("Alert"), QString(), QStringLiteral("Yes"),
                                          QStringLiteral("No"), [&] { ++confirmed; });
    qobject_cast<UIAlertController *>(presenter.presentedViewController())->tapAction(QStringLiteral("Yes"));
    // The handler runs from the main queue after the tap, so its effect has to be waited for.
    QVERIFY(runMainQueueUntil([&] { return confirmed == 1; }));

    UtilsClass::shared().showAlert(&presenter, QStringLiteral("Alert"), QStringLiteral("m"), QStringLiteral("Ok"));
    alert = qobject_cast<UIAlertController *>(presenter.presentedViewController());
    QCOMPARE(alert->actions().size(), 1);
    // A plain alert has a single button, and it takes the default style, not the cancel style.
    QCOMPARE(alert->actions().at(0)->style(), UIAlertAction::Style::Default);
}

void ScreenHelpersTest::overlayShowsOnceAndHidesAfterFade()
{
    UIViewController screen;
    screen.view()->setFrame(QRectF(0, 0, 390, 844));
    showLoadingOverlay(&screen);
    showLoadingOverlay(&screen);
    // The second call must find the overlay already there, so the screen still has one subview.
    QCOMPARE(screen.view()->subviews().size(), 1);
    UIView *overlay = loadingOverlay(&screen);
    QVERIFY(overlay);
    QCOMPARE(overlay->frame(), QRectF(0, 0, 390, 844));
    // The indicator sits in the middle of the 390 x 844 screen: 390 / 2 = 195 and 844 / 2 = 422.
    QCOMPARE(overlay->subviews().first()->frame().center(), QPointF(195, 422));

    hideLoadingOverlay(&screen);
    QVERIFY(loadingOverlay(&screen));  // still fading
    // Longer than the fade, after which the overlay must have left the view as well.
    runMainQueueFor(350);
    QVERIFY(!loadingOverlay(&screen));
    QVERIFY(screen.view()->subviews().isEmpty());
}

void ScreenHelpersTest::hidingWithoutOverlayDoesNothing()
{
    UIViewController screen;
    hideLoadingOverlay(&screen);
    // The same wait as after a real fade, so a late effect of the call would still be seen.
    runMainQueueFor(350);
    QVERIFY(!loadingOverlay(&screen));
    QVERIFY(screen.view()->subviews().isEmpty());
}

// A load that tells its progress is waited for as long as the progress moves, here a step
// every 0.6 s for longer than the few seconds a load that tells none is given.
void ScreenHelpersTest::loadingIsWaitedForWhileItsProgressMoves()
{
    UINavigationController navigation(new UIViewController);
    SampleViewController *screen = SampleBuilder::make();
    navigation.pushViewController(screen, false);
    showLoadingOverlay(screen);
    // Ticks 1 to 9 report progress 0.1 to 0.9 and tick 10 hides the overlay, about 6 s after the
    // start.
    constexpr int steps = 10;
    int step = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, screen, [&] {
        if (++step < steps)
            showLoadingProgress(screen, double(step) / steps);
        else
            hideLoadingOverlay(screen);
    });
    ticks.start(600);
    QCOMPARE(MapScreenDriver::waitForTopScreen<SampleViewController>(&navigation), screen);
    // Fewer than 10 steps would mean that the wait gave up while the progress still moved. More
    // would mean that it went on for another tick after the overlay was hidden.
    QCOMPARE(step, steps);
}

void ScreenHelpersTest::appSettingsOpenThePlatformPageOverTheScreen()
{
    // The key window comes from the launch in initTestCase.
    UIWindow *window = UIWindow::keyWindow();
    QVERIFY(window);
    openAppSettings();
    QVERIFY(qobject_cast<PlatformSettingsViewController *>(window->topMostController()));
    // Dismissed without animation, so the page is not left lying over the window.
    window->topMostController()->dismissViewControllerAnimated(false);
}

QTEST_MAIN(ScreenHelpersTest)
#include "test_screen_helpers.moc"
