#include "AppDelegate.h"
#include "onboarding/LaunchScreenViewController.h"
#include "platform/ui/UIStoryboard.h"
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
    auto *launch = UIStoryboard(QStringLiteral("LaunchScreen")).instantiate<LaunchScreenViewController>(
        QStringLiteral("LaunchScreenViewController"));
    launch->makeMap = makeMapScreen;
    return launch;
}
