/*
 * Operates the app's screens from code: it presses buttons, answers alerts and runs the main queue
 * until the effect shows. Screens are looked up anew from the window on each check, since they
 * come and go while the queue runs. Success is judged by lasting effects where there are any, such
 * as the stored unit or the recording key in the defaults, and not by the press itself. Waits for
 * alerts, screens and settings are limited, so a step that never happens ends in false or null.
 */
#include "MapScreenDriver.h"

#include "OnboardingDriver.h"
#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/location/CLLocationManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StoreReviewPrompt.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "speedometer/MapViewController.h"

namespace {
constexpr int StepTimeoutMs = 5000;
// The splash animation plays for two seconds before anything else shows.
constexpr int FirstScreensTimeoutMs = 10000;
// The map screen asks for tracking a second after it loaded.
constexpr int TrackingPromptWaitMs = 2000;
const QString &RecordKey = DefaultsKeys::RecordingRoute;

// The key is present exactly while a recording counts as running here; its value does not matter.
bool isRecording()
{
    return UserDefaults::standard().contains(RecordKey);
}

// The dialog that the record button opens, once it shows.
UIAlertController *waitForTopAlert()
{
    runMainQueueUntil([] { return MapScreenDriver::topAlert() != nullptr; }, StepTimeoutMs);
    return MapScreenDriver::topAlert();
}
}

namespace {
// Why the record button's name dialog did not show: what the map screen presents instead.
QString nameDialogMissing(MapViewController *map)
{
    // With a navigation controller around the map, that controller is asked for what is presented,
    // otherwise the map itself.
    UIViewController *presenter = map->navigationController() ? static_cast<UIViewController *>(map->navigationController()) : map;
    UIViewController *shown = presenter->presentedViewController();
    if (!shown)
        return QStringLiteral("the name dialog did not appear");
    const auto *alert = qobject_cast<UIAlertController *>(shown);
    const QString what = alert ? QStringLiteral("\"%1\"").arg(alert->title()) : QString::fromLatin1(shown->metaObject()->className());
    return QStringLiteral("the name dialog could not be presented: the map screen already presents %1").arg(what);
}
}

// The permissions are set before the launch, so the app finds them decided and declineTracking
// later returns at once. Null when the launch fails or the map does not come up in time.
MapViewController *MapScreenDriver::launchWithPromptsAnswered(AppDelegate &delegate)
{
    PlatformPermissions::shared().setStatus(PermissionKind::Location, kCLAuthorizationStatusAuthorizedWhenInUse);
    PlatformPermissions::shared().setStatus(PermissionKind::Tracking, PlatformPermissions::Denied);
    return delegate.didFinishLaunchingWithOptions(std::nullopt) ? waitForMapScreen() : nullptr;
}

// Follows the chain of presented controllers from the root and looks at the bottom of each
// navigation stack, so the map is found even with other screens pushed on top of it. A map whose
// view is not loaded yet counts as absent.
MapViewController *MapScreenDriver::mapScreen()
{
    UIViewController *controller = AppContainer::shared().router().window()->rootViewController();
    while (controller) {
        if (auto *navigation = qobject_cast<UINavigationController *>(controller)) {
            if (auto *map = qobject_cast<MapViewController *>(navigation->viewControllers().value(0)))
                return map->isViewLoaded() ? map : nullptr;
        }
        controller = controller->presentedViewController();
    }
    return nullptr;
}

MapViewController *MapScreenDriver::waitForMapScreen()
{
    runMainQueueUntil(
        [] {
            // The condition also does work: each check that finds no map answers the onboarding
            // screen on top. The map is looked for first, so nothing more is answered once it is
            // there.
            if (mapScreen())
                return true;
            OnboardingDriver::answerScreenOnTop();
            return false;
        },
        FirstScreensTimeoutMs);
    return mapScreen();
}

UIAlertController *MapScreenDriver::topAlert()
{
    UIViewController *top = AppContainer::shared().router().window()->topMostController();
    // An alert presented by a screen inside a navigation controller sits on that screen.
    if (auto *navigation = qobject_cast<UINavigationController *>(top))
        top = navigation->topViewController() ? navigation->topViewController()->topMostPresented() : top;
    return qobject_cast<UIAlertController *>(top);
}

bool MapScreenDriver::answerTopAlert(const QString &title)
{
    return answerAlert(topAlert(), title);
}

// `title` is the untranslated text. False when there is no alert, when it has no such action, or
// when it still exists after the step's time limit; the QPointer turns null once the alert is
// destroyed.
bool MapScreenDriver::answerAlert(UIAlertController *alert, const QString &title)
{
    if (!alert || !alert->tapAction(localized(title)))
        return false;
    // The alert goes once its action has run.
    return runMainQueueUntil([alert = QPointer(alert)] { return alert.isNull(); }, StepTimeoutMs);
}

bool MapScreenDriver::switchUnit(MapViewController *map, const QString &unit)
{
    const auto stored = [] { return UserDefaults::standard().string(DefaultsKeys::SpeedUnit); };
    // The dialog only offers to switch, not which unit to take, so a unit already stored must not
    // be touched.
    if (stored() == unit)
        return true;
    map->topStackView->rendererDidTap();
    if (!answerAlert(qobject_cast<UIAlertController *>(map->presentedViewController()), QStringLiteral("Yes")))
        return false;
    return runMainQueueUntil([&] { return stored() == unit; }, StepTimeoutMs);
}

// Meant for when no recording runs, as the same button also stops one. `error` may be null.
bool MapScreenDriver::startRecording(MapViewController *map, const QString &name, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    map->recordButton->touchUpInside();
    UIAlertController *dialog = waitForTopAlert();
    if (!dialog || dialog->textFields().isEmpty())
        return fail(nameDialogMissing(map));
    dialog->textFields().constFirst()->setText(name);
    if (!answerAlert(dialog, QStringLiteral("Ok")))
        return fail(QStringLiteral("the name dialog did not take \"Ok\""));
    // Read without a further wait: the alert is gone by now, and its action ran before that.
    if (isRecording())
        return true;
    // A refused name brings the dialog back; leave nothing open behind.
    answerTopAlert(QStringLiteral("Cancel"));
    return fail(QStringLiteral("the route name was refused: %1").arg(name));
}

void MapScreenDriver::declineReview()
{
    UIWindow *window = AppContainer::shared().router().window();
    if (auto *review = qobject_cast<StoreReviewPrompt *>(window->platformPrompt()))
        review->userDidTapClose();
}

// True only when the confirmation took "Yes" and the recording key is gone afterwards.
bool MapScreenDriver::stopRecording(MapViewController *map)
{
    map->recordButton->touchUpInside();
    // The stop confirmation is the map screen's own alert, whatever else is on top.
    return answerAlert(qobject_cast<UIAlertController *>(map->presentedViewController()), QStringLiteral("Yes"))
        && !isRecording();
}

// Does nothing once tracking has been decided. Otherwise it waits for an alert twice, since
// closing the review prompt can uncover the tracking prompt only after a moment; if none shows, it
// gives up after about four seconds.
void MapScreenDriver::declineTracking()
{
    if (PlatformPermissions::shared().status(PermissionKind::Tracking) != PlatformPermissions::NotDetermined)
        return;
    runMainQueueUntil([] { return topAlert() != nullptr; }, TrackingPromptWaitMs);
    // The review prompt may stand in front of the tracking prompt.
    declineReview();
    runMainQueueUntil([] { return topAlert() != nullptr; }, TrackingPromptWaitMs);
    answerTopAlert(QStringLiteral("Ask App Not to Track"));
}

// Waits for the screen to appear, then for its loading overlay to go. There is no limit on the
// whole load, only on the time without progress, so a slow load that keeps moving is not cut off.
// `screen` is called again on each check, and a screen that disappears counts as not loaded.
bool MapScreenDriver::waitUntilLoaded(const std::function<UIViewController *()> &screen, QString *whyNot)
{
    const auto fail = [whyNot](const QString &why) {
        if (whyNot)
            *whyNot = why;
        return false;
    };
    if (!runMainQueueUntil([&] { return screen() != nullptr; }, StepTimeoutMs))
        return fail(QStringLiteral("it did not appear within %1 s").arg(StepTimeoutMs / 1000));
    const auto loaded = [&] { return screen() && !loadingOverlay(screen()); };
    const auto progressNow = [&] { return screen() ? loadingProgress(screen()) : std::nullopt; };
    // Empty until a first figure is seen, and until then the shorter reason without a percentage
    // applies. A change from 0.30 to 0.35 starts a new wait; if 0.35 then stays, the message says
    // that loading stopped at 35 %.
    std::optional<double> progress;
    while (!loaded()) {
        // Each wait ends when the load is over or has come further.
        const bool moved = runMainQueueUntil([&] { return loaded() || progressNow() != progress; },
                                             progress ? LoadingStallMs : StepTimeoutMs);
        if (moved) {
            progress = progressNow();
            continue;
        }
        if (progress)
            return fail(QStringLiteral("its loading stopped at %1 %, with no progress in %2 s")
                            .arg(qRound(*progress * 100))
                            .arg(LoadingStallMs / 1000));
        return fail(QStringLiteral("it was still loading after %1 s").arg(StepTimeoutMs / 1000));
    }
    return true;
}

// Call this between a press and the lookup of the screen it opens, so that the lookup does not
// meet a half-finished change.
void MapScreenDriver::waitForTransitions()
{
    runMainQueueUntil([] { return !UIViewController::isTransitioning(); });
}
