#pragma once

#include "screenkit/SceneBuilder.h"

class UIViewController;

// What the splash screen's view model reaches through its delegate: the screen that presents
// what follows the splash.
class SplashViewModelDelegate
{
public:
    virtual ~SplashViewModelDelegate() = default;
    virtual UIViewController *presentingScreen() = 0;
};

using SplashViewModelProtocol = ViewModelProtocol<SplashViewModelDelegate>;

class SplashViewModel : public SplashViewModelProtocol
{
};
