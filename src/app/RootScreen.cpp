#include "AppDelegate.h"
#include "CloudConfiguration.h"
#include "gallery/PhotoViewBuilder.h"
#include "gallery/PhotoViewViewController.h"
#include "onboarding/LaunchScreenViewController.h"
#include "platform/ui/UIStoryboard.h"
#include "routes/RouteListBuilder.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapBuilder.h"
#include "speedometer/MapViewController.h"

namespace {
UIViewController *makeMapScreen()
{
    return MapBuilder::make({
        .archive = [] { return RouteListBuilder::make(); },
        .photos = [] { return PhotoViewBuilder::make(buildSetting(QStringLiteral("PhotoDatabaseURL"))); },
    });
}
}

UIViewController *makeRootScreen()
{
    auto *launch = UIStoryboard(QStringLiteral("LaunchScreen")).instantiate<LaunchScreenViewController>(
        QStringLiteral("LaunchScreenViewController"));
    launch->makeMap = makeMapScreen;
    return launch;
}
