#include "AppDelegate.h"
#include "onboarding/SplashBuilder.h"
#include "onboarding/SplashViewController.h"
#include "routes/RouteListBuilder.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapBuilder.h"
#include "speedometer/MapViewController.h"

namespace {
UIViewController *makeMapScreen()
{
    return MapBuilder::make({.archive = [] { return RouteListBuilder::make(); }});
}
}

UIViewController *makeRootScreen()
{
    return SplashBuilder::make(makeMapScreen);
}
