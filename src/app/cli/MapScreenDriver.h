#pragma once

#include "screenkit/LoadingOverlay.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UINavigationController.h"

#include <QString>
#include <functional>

class AppDelegate;
class MapViewController;
class UIAlertController;

// Acts on the launched app as a user would: finds the map screen once it is shown, answers the
// dialogs on top, taps its controls. Each step waits for what it needs, a few seconds at most,
// or as long as a screen's loading moves on (waitUntilLoaded).
class MapScreenDriver
{
public:
    // Launches the app as for a user who allowed location and declined tracking before, and
    // returns the map screen once shown; null if the launch or the screen fails.
    static MapViewController *launchWithPromptsAnswered(AppDelegate &delegate);
    // The map screen if it is shown now, else null.
    static MapViewController *mapScreen();
    // The map screen, once the launch has shown it, going through the first-run screens on the
    // way as a user would (OnboardingDriver); null if it never appears.
    static MapViewController *waitForMapScreen();
    // The alert shown on top of everything, if any.
    static UIAlertController *topAlert();
    // Taps the button titled `title` on the alert on top; false when there is none such.
    static bool answerTopAlert(const QString &title);
    // Taps the button titled `title` on `alert` and waits until the alert and its action are done.
    static bool answerAlert(UIAlertController *alert, const QString &title);
    // Answers the tracking request that follows the map screen's load, as a user would, so that
    // it does not stand in front of later dialogs; nothing when it was answered before.
    static void declineTracking();
    // Switches the unit through the map screen's own dialog when it is not `unit` already.
    static bool switchUnit(MapViewController *map, const QString &unit);
    // Answers the store's review prompt with "Not Now", as a user would, when it shows, so that
    // the platform prompts behind it come forward.
    static void declineReview();
    // Taps record, types `name` and confirms with "Ok"; false when no recording runs after it,
    // with why in `error` (the name was refused, or the dialog could not be presented).
    static bool startRecording(MapViewController *map, const QString &name, QString *error = nullptr);
    // Taps record and confirms the stop with "Yes"; false when the recording still runs.
    static bool stopRecording(MapViewController *map);

    // Until no screen slides in or out any more, a few seconds at most.
    static void waitForTransitions();

    // The screen of class Screen on top of `navigation` once it shows without a loading overlay;
    // null if it does not, and `whyNot` (when given) says why (see waitUntilLoaded).
    template<typename Screen>
    static Screen *waitForTopScreen(UINavigationController *navigation, QString *whyNot = nullptr)
    {
        const auto top = [navigation] { return qobject_cast<Screen *>(navigation->topViewController()); };
        return waitUntilLoaded(top, whyNot) ? top() : nullptr;
    }
    // Until `screen` gives a screen without a loading overlay. A screen must appear within a few
    // seconds, and a load that tells no progress must end within as many; one that does may go
    // on as long as its progress moves at least every LoadingStallMs. False, with why in `whyNot`,
    // when that fails.
    static bool waitUntilLoaded(const std::function<UIViewController *()> &screen, QString *whyNot = nullptr);
    static constexpr int LoadingStallMs = 20000;
};
