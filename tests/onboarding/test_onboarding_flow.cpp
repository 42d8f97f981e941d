/*
 * Walks the app's first-run path the way a user would: splash animation, walkthrough, notification
 * screen, location screen, map. A test first puts permission statuses or stored values in place
 * where it needs them, then launches, taps the real buttons and looks at which screen is presented
 * by which. Screens that come later are waited for by running the main queue, and a wait that runs
 * out gives a null pointer for the test to fail on. What must happen within the tap itself is
 * checked without a wait. Prompts left open are answered during cleanup, before the app and its
 * data directory go.
 */
#include "app/AppDelegate.h"
#include "app/AppContainer.h"
#include "app/cli/MapScreenDriver.h"
#include "app/cli/OnboardingDriver.h"
#include "onboarding/LocationPermissionViewController.h"
#include "onboarding/NotificationPermissionViewController.h"
#include "onboarding/SplashViewController.h"
#include "onboarding/WalkthroughViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/LocationService.h"
#include "platform/media/LottieAnimationView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "screenkit/DarkColor.h"
#include "speedometer/MapViewController.h"
#include "support/MessageLog.h"
#include "support/TestDataDirectory.h"
#include "screenkit/StoredNames.h"

#include <QTest>
#include <memory>

namespace {
// The splash animation plays for two seconds.
constexpr int SplashTimeoutMs = 5000;
// Long enough for a prompt that would come to show.
constexpr int PromptWaitMs = 400;
const QString &WalkthroughClosed = DefaultsKeys::WalkthroughClosed;

// Asks for the top screen again once the wait is over, so a timeout gives null and a success gives
// the screen already cast. The default of 5000 ms leaves room for the animation before the first
// screen.
template<typename Screen>
Screen *waitForScreenOnTop(int timeoutMs = SplashTimeoutMs)
{
    runMainQueueUntil([] { return qobject_cast<Screen *>(OnboardingDriver::screenOnTop()) != nullptr; }, timeoutMs);
    return qobject_cast<Screen *>(OnboardingDriver::screenOnTop());
}

// Null means that no alert showed up in the given time. Tests also use this to prove that none
// comes, and then it costs the full wait.
UIAlertController *waitForAlert(int timeoutMs = PromptWaitMs)
{
    runMainQueueUntil([] { return MapScreenDriver::topAlert() != nullptr; }, timeoutMs);
    return MapScreenDriver::topAlert();
}

// The navigation controller with the map screen at its root that `screen` presents, if any.
UINavigationController *presentedMap(UIViewController *screen)
{
    auto *navigation = qobject_cast<UINavigationController *>(screen->presentedViewController());
    // value(0) gives null on an empty stack, and qobject_cast passes null on, so a screen that
    // presents nothing, something else or an empty navigation controller gives null too.
    return navigation && qobject_cast<MapViewController *>(navigation->viewControllers().value(0)) ? navigation : nullptr;
}

QStringList alertTitles(UIAlertController *alert)
{
    QStringList titles;
    for (const UIAlertAction *action : alert->actions())
        titles << action->title();
    return titles;
}
}

// QtTest runs the private slots in the order of declaration. Where a slot has a partner ending in
// _data, it runs once per row, and init() and cleanup() surround each of those runs.
class OnboardingFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartShowsTheWalkthroughAfterTheAnimation();
    void closingTheWalkthroughStoresItAndAsksForNotifications();
    void laterStartShowsTheMapInTheDarkNavigationBar();
    void notificationScreenLeadsOnWhateverTheAnswer_data();
    void notificationScreenLeadsOnWhateverTheAnswer();
    void locationScreenLeadsToTheMap_data();
    void locationScreenLeadsToTheMap();
    void locationScreenStopsAfterTheFirstBatch();

private:
    SplashViewController *launch();
    LocationPermissionViewController *reachLocationScreen();

    // Members are destroyed in reverse order, so declaring the directory first lets it outlast the
    // delegate even without cleanup().
    std::unique_ptr<TestDataDirectory> m_data;
    std::unique_ptr<AppDelegate> m_delegate;
};

void OnboardingFlowTest::init()
{
    m_data = std::make_unique<TestDataDirectory>();
    // The map screen's own tracking request is out of the way.
    PlatformPermissions::shared().setStatus(PermissionKind::Tracking, PlatformPermissions::Denied);
}

void OnboardingFlowTest::cleanup()
{
    // The platform shows one prompt at a time: none may wait for the next test.
    while (UIAlertController *alert = waitForAlert(50)) {
        // Any answer will do, so the first button is taken. Answering can bring up the next
        // prompt, hence the loop; the break ends it when an alert cannot be answered, which would
        // otherwise be found again forever.
        if (!MapScreenDriver::answerAlert(alert, alert->actions().constFirst()->title()))
            break;
    }
    // The app goes first, while the directory it works in still exists.
    m_delegate.reset();
    m_data.reset();
}

SplashViewController *OnboardingFlowTest::launch()
{
    // On a second launch within one test the new delegate is built before the assignment destroys
    // the old one, so for a moment both exist. The data directory stays the same.
    m_delegate = std::make_unique<AppDelegate>();
    if (!m_delegate->didFinishLaunchingWithOptions(std::nullopt))
        return nullptr;
    return qobject_cast<SplashViewController *>(OnboardingDriver::screenOnTop());
}

// A step whose screen does not come is skipped, not reported here: the last wait then returns null
// and the caller's QVERIFY fails. Callers set the location status beforehand.
LocationPermissionViewController *OnboardingFlowTest::reachLocationScreen()
{
    if (!launch())
        return nullptr;
    if (auto *walkthrough = waitForScreenOnTop<WalkthroughViewController>())
        walkthrough->closeButton->touchUpInside();
    // Declining here leaves no notification prompt open that could stand in front of the location
    // prompts the callers look at.
    if (auto *notifications = waitForScreenOnTop<NotificationPermissionViewController>())
        notifications->notNowButton->touchUpInside();
    return waitForScreenOnTop<LocationPermissionViewController>();
}

void OnboardingFlowTest::firstStartShowsTheWalkthroughAfterTheAnimation()
{
    SplashViewController *splash = launch();
    QVERIFY(splash);
    QVERIFY(splash->animationView && splash->animationView->isAnimationPlaying());
    QVERIFY(!splash->presentedViewController());

    auto *walkthrough = waitForScreenOnTop<WalkthroughViewController>();
    QVERIFY(walkthrough);
    QCOMPARE(walkthrough->presentingViewController(), splash);
    QCOMPARE(walkthrough->modalPresentationStyle(), UIViewController::ModalPresentationStyle::FullScreen);
    // The cast turns the splash pointer into its delegate base, giving QCOMPARE two operands of
    // one type. Through this link the splash learns that the walkthrough was closed.
    QCOMPARE(walkthrough->delegate, static_cast<WalkthroughViewControllerDelegate *>(splash));

    // Killed here: nothing was stored, so the next start shows the walkthrough again.
    QVERIFY(!UserDefaults(DataDirectory::filePath(QStringLiteral("defaults.json"))).contains(WalkthroughClosed));
    // init() does not run between the two launches, so this one finds the same directory, just as
    // a restarted app would.
    QVERIFY(launch());
    QVERIFY(waitForScreenOnTop<WalkthroughViewController>());
}

void OnboardingFlowTest::closingTheWalkthroughStoresItAndAsksForNotifications()
{
    SplashViewController *splash = launch();
    auto *walkthrough = waitForScreenOnTop<WalkthroughViewController>();
    QVERIFY(walkthrough);
    walkthrough->closeButton->touchUpInside();
    QCOMPARE(UserDefaults::standard().integer(WalkthroughClosed).value_or(0), qint64(1));

    // No wait here: the splash, not the walkthrough, presents the next screen, and it does so
    // before the tap returns.
    auto *notifications = qobject_cast<NotificationPermissionViewController *>(splash->presentedViewController());
    QVERIFY(notifications);
    QCOMPARE(notifications->modalPresentationStyle(), UIViewController::ModalPresentationStyle::FullScreen);
    QVERIFY(notifications->isViewLoaded());
    QCOMPARE(notifications->titleLabel->text(), localized(QStringLiteral("PERMISSIONNOT")));
    QCOMPARE(notifications->perTitleLabel->text(), localized(QStringLiteral("NOTTITLE")));
    QCOMPARE(notifications->perDesLabel->text(), localized(QStringLiteral("NOTDES")));
    QCOMPARE(notifications->continueButton->title(), localized(QStringLiteral("CONTINUE")));

    // A second tap while the walkthrough leaves does not end the screen after it.
    walkthrough->closeButton->touchUpInside();
    QCOMPARE(splash->presentedViewController(), notifications);
}

void OnboardingFlowTest::laterStartShowsTheMapInTheDarkNavigationBar()
{
    PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusAuthorizedWhenInUse);
    // Any stored value counts.
    UserDefaults::standard().setString(WalkthroughClosed, QStringLiteral("seen"));
    SplashViewController *splash = launch();
    QVERIFY(splash);
    // The map is looked for directly on the splash, so a walkthrough or permission screen in
    // between would make this time out.
    runMainQueueUntil([&] { return presentedMap(splash) != nullptr; }, SplashTimeoutMs);
    UINavigationController *navigation = presentedMap(splash);
    QVERIFY(navigation);
    QCOMPARE(navigation->modalPresentationStyle(), UIViewController::ModalPresentationStyle::FullScreen);
    const UINavigationBarAppearance &bar = UINavigationBarAppearance::standard();
    QCOMPARE(bar.backgroundColor, darkColor());
    QVERIFY(bar.opaqueBackground);
    QCOMPARE(bar.tintColor, QColor(Qt::white));
    QVERIFY(bar.translucent);
    // Only the family is compared; the size of 20 is needed just to look the font up.
    QCOMPARE(bar.titleFontFamily(), UIFont::named(QStringLiteral("Rubik-Regular"), 20).family());
    QCOMPARE(bar.titleColor, Bundle::main().color(QStringLiteral("lightTextColorNav")));
}

void OnboardingFlowTest::notificationScreenLeadsOnWhateverTheAnswer_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QString>("offered");  // the button the dialog that comes up offers; empty: none
    QTest::addColumn<QString>("logged");
    QTest::newRow("allow, never asked") << PlatformPermissions::NotDetermined << true << QStringLiteral("Allow")
                                        << QStringLiteral("User accepted notifications: true");
    QTest::newRow("allow, refused before") << PlatformPermissions::Denied << true << QStringLiteral("Open Settings")
                                           << QStringLiteral("User accepted notifications: false");
    QTest::newRow("not now") << PlatformPermissions::NotDetermined << false << QString() << QString();
}

void OnboardingFlowTest::notificationScreenLeadsOnWhateverTheAnswer()
{
    QFETCH(int, before);
    QFETCH(bool, allow);
    QFETCH(QString, offered);
    QFETCH(QString, logged);
    PlatformPermissions::shared().setStatus(PermissionKind::Notifications, before);
    launch();
    auto *walkthrough = waitForScreenOnTop<WalkthroughViewController>();
    QVERIFY(walkthrough);
    walkthrough->closeButton->touchUpInside();
    auto *notifications = waitForScreenOnTop<NotificationPermissionViewController>();
    QVERIFY(notifications);

    MessageLog log;
    (allow ? notifications->continueButton : notifications->notNowButton)->touchUpInside();
    // The location screen comes at once, without waiting for any answer.
    QVERIFY(qobject_cast<LocationPermissionViewController *>(notifications->presentedViewController()));
    QCOMPARE(notifications->presentedViewController()->modalPresentationStyle(),
             UIViewController::ModalPresentationStyle::FullScreen);
    // A second tap that reaches it through the location screen does nothing more.
    UIViewController *location = notifications->presentedViewController();
    (allow ? notifications->continueButton : notifications->notNowButton)->touchUpInside();
    QCOMPARE(notifications->presentedViewController(), location);

    UIAlertController *dialog = waitForAlert();
    if (offered.isEmpty()) {
        QVERIFY(!dialog);
        // Not now leaves the question open: the status is unchanged, so it can still be asked
        // later.
        QCOMPARE(PlatformPermissions::shared().status(PermissionKind::Notifications), before);
        return;
    }
    QVERIFY(dialog);
    QVERIFY2(alertTitles(dialog).contains(localized(offered)), qPrintable(alertTitles(dialog).join(u',')));
    QVERIFY(MapScreenDriver::answerAlert(dialog, offered));
    // The message may be written in a later turn of the main queue, so it is waited for.
    QVERIFY(runMainQueueUntil([&] { return log.contains(logged); }));
}

void OnboardingFlowTest::locationScreenLeadsToTheMap_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("askedAlways");
    QTest::addColumn<bool>("updating");
    // The casts matter: QtTest accepts a value only in the column's exact type, here int. With the
    // status still open, the tap starts the updates and also raises the question about access at
    // all times.
    QTest::newRow("allow, never asked") << int(kCLAuthorizationStatusNotDetermined) << true << true << true;
    QTest::newRow("allow, answered before") << int(kCLAuthorizationStatusAuthorizedWhenInUse) << true << false << true;
    // Nothing is started, but the status stays open, so the map screen may still ask on its own.
    QTest::newRow("not now") << int(kCLAuthorizationStatusNotDetermined) << false << false << false;
}

void OnboardingFlowTest::locationScreenLeadsToTheMap()
{
    QFETCH(int, before);
    QFETCH(bool, allow);
    QFETCH(bool, askedAlways);
    QFETCH(bool, updating);
    PlatformPermissions::shared().setStatus(PermissionKind::Location, before);
    LocationPermissionViewController *location = reachLocationScreen();
    QVERIFY(location);
    QCOMPARE(location->titleLabel->text(), localized(QStringLiteral("PERMISSIONLOC")));
    QCOMPARE(location->perTitleLabel->text(), localized(QStringLiteral("LOCTITLE")));
    QCOMPARE(location->perDesLabel->text(), localized(QStringLiteral("LOCDES")));
    // Seen, not skipped: nothing stands over it until a button is tapped.
    runMainQueueFor(PromptWaitMs);
    QVERIFY(!location->presentedViewController());

    (allow ? location->continueButton : location->notNowButton)->touchUpInside();
    // Checked without a wait: the map is presented within the tap, before any prompt has been
    // answered.
    QVERIFY(presentedMap(location));
    QCOMPARE(location->locationManager->isUpdatingLocation(), updating);
    // A prompt comes up over the map that is already shown: asking for the location at all
    // times when the screen asked, or else the map screen's own question.
    UIAlertController *prompt = waitForAlert();
    // This button title tells the two prompts apart. Without a prompt the expression is false,
    // which is what a row expecting no such question needs.
    const bool always = prompt && alertTitles(prompt).contains(localized(QStringLiteral("Change to Always Allow")));
    QCOMPARE(always, askedAlways);
    if (prompt) {
        // Platform prompts stand in the window's own layer over whatever the app shows.
        QCOMPARE(AppContainer::shared().router().window()->platformPrompt(), prompt);
        QVERIFY(MapScreenDriver::answerAlert(prompt, QStringLiteral("Allow While Using App")));
    }
    QVERIFY(!waitForAlert());  // the platform asks once
}

void OnboardingFlowTest::locationScreenStopsAfterTheFirstBatch()
{
    PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusAuthorizedWhenInUse);
    LocationPermissionViewController *location = reachLocationScreen();
    QVERIFY(location);
    location->continueButton->touchUpInside();
    QVERIFY(location->locationManager->isUpdatingLocation());

    MessageLog log;
    // Called directly, as a delivery through the service would have to carry a location.
    location->locationManagerDidUpdateLocations(location->locationManager, {});
    QVERIFY(location->locationManager->isUpdatingLocation());  // an empty batch is ignored
    LocationService::shared().deliver(CLLocation({47.0707, 15.4395}, 8, 20, 13.9, QDateTime::currentDateTimeUtc()));
    // The delivered location arrives through the main queue; the first batch that holds one stops
    // the manager.
    QVERIFY(runMainQueueUntil([&] { return !location->locationManager->isUpdatingLocation(); }));
    // Coordinates are logged with six decimals, so 47.0707 becomes 47.070700.
    QVERIFY(log.contains(QStringLiteral("47.070700, 15.439500")));

    location->locationManagerDidFailWithError(location->locationManager, kCLErrorLocationUnknown);
    QVERIFY(log.contains(QStringLiteral("Failed to get users location.")));
}

QTEST_MAIN(OnboardingFlowTest)
#include "test_onboarding_flow.moc"
