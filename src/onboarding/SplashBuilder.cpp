/*
 * Builds the splash screen with its view model from the storyboard and hands it the factory for
 * the map screen.
 */
#include "SplashBuilder.h"

#include "SplashViewController.h"

SplashViewController *SplashBuilder::make(MapRootFactory makeMap)
{
    auto *splash = buildScene<SplashViewController, SplashViewModel>(QStringLiteral("Splash"),
                                                                     QStringLiteral("SplashViewController"));
    splash->makeMap = std::move(makeMap);
    return splash;
}
