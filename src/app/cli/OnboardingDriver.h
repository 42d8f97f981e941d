#pragma once

class UIViewController;

// Goes through the first-run screens as a user would: skips the walkthrough, answers "not now"
// to notifications and allows the location. After the splash animation a data directory where
// the walkthrough was closed before leads straight to the map screen, with nothing to answer.
class OnboardingDriver
{
public:
    // Takes the one step that the first-run screen on top asks for; false when none is on top.
    static bool answerScreenOnTop();
    // The controller at the top of the window's presented chain.
    static UIViewController *screenOnTop();
};
