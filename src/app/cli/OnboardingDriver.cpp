/*
 * Recognises the first-run screen on top by its class and taps the one button that moves past it.
 * Each call takes a single step, so a caller repeats it as further screens come up.
 */
#include "OnboardingDriver.h"

#include "app/AppContainer.h"
#include "onboarding/LocationPermissionViewController.h"
#include "onboarding/NotificationPermissionViewController.h"
#include "onboarding/WalkthroughViewController.h"
#include "platform/ui/UIButton.h"

UIViewController *OnboardingDriver::screenOnTop()
{
    return AppContainer::shared().router().window()->topMostController();
}

bool OnboardingDriver::answerScreenOnTop()
{
    UIViewController *top = screenOnTop();
    // A screen of another class is left untouched, and false tells the caller so.
    if (auto *walkthrough = qobject_cast<WalkthroughViewController *>(top))
        walkthrough->closeButton->touchUpInside();
    else if (auto *notifications = qobject_cast<NotificationPermissionViewController *>(top))
        notifications->notNowButton->touchUpInside();
    else if (auto *location = qobject_cast<LocationPermissionViewController *>(top))
        location->continueButton->touchUpInside();
    else
        return false;
    return true;
}
