#pragma once

#include "MapHandOff.h"
#include "SplashViewModel.h"
#include "WalkthroughViewControllerDelegate.h"
#include "screenkit/BaseViewController.h"

#include <memory>

class LottieAnimationView;

// The first screen of every start: plays the splash animation once, then shows the map to a
// user who has closed the walkthrough before, the walkthrough to anyone else. It stays under
// everything shown after it.
class SplashViewController : public BaseViewController,
                             public SplashViewModelDelegate,
                             public WalkthroughViewControllerDelegate
{
    Q_OBJECT
public:
    using BaseViewController::BaseViewController;

    LottieAnimationView *animationView = nullptr;
    std::unique_ptr<SplashViewModelProtocol> viewModel;
    // The map screen, for the hand-off at the end of the onboarding.
    MapRootFactory makeMap;

    void viewDidLoad() override;

    UIViewController *presentingScreen() override { return this; }

    void walkthroughCloseButtonPressed() override;
    void walkthroughPageDidChange(int pageNumber) override;

private:
    void decideStartScreen();
    void showWalkthrough(UIViewController *presenter);

    bool m_decided = false;
};
