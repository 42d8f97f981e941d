#include "AppContainer.h"
#include "AppDelegate.h"
#include "InstallationSignIn.h"
#include "CloudConfiguration.h"
#include "gallery/PhotoViewBuilder.h"
#include "gallery/PhotoViewViewController.h"
#include "menu/MenuBuilder.h"
#include "menu/MenuViewController.h"
#include "menu/kReviewMe.h"
#include "onboarding/SplashBuilder.h"
#include "onboarding/SplashViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "routes/RouteListBuilder.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapBuilder.h"
#include "speedometer/MapViewController.h"
#include "screenkit/StoredNames.h"

#include <QPointer>

namespace {
// Account deletion's last steps on a hosted database the installation signs in to.
std::function<void(std::function<void(std::optional<QString>)>)> deleteIdentity()
{
    InstallationSignIn *signIn = AppContainer::shared().signIn();
    if (!signIn)
        return {};
    return [signIn](std::function<void(std::optional<QString>)> done) { signIn->deleteAccount(std::move(done)); };
}

// The menu of `map`, which stops the map's recording before this installation's routes go.
UIViewController *makeMenuScreen(QPointer<MapViewController> map)
{
    return MenuBuilder::make({
        .reviewAddress = QUrl(buildSetting(QStringLiteral("StoreReviewURL"))),
        .appStoreLink = QUrl(buildSetting(QStringLiteral("StoreAppURL"))),
        .developerPage = QUrl(buildSetting(QStringLiteral("StoreDeveloperURL"))),
        .stopRecording =
            [map] {
                if (map && UserDefaults::standard().contains(DefaultsKeys::RecordingRoute))
                    map->stopRecording();
            },
        .deleteIdentity = deleteIdentity(),
    });
}

// Map-screen loads counted before the store review is asked for.
constexpr int ReviewThreshold = 2;
}

MapViewController *makeMapScreen()
{
    MapViewController *map = MapBuilder::make({
        .archive = [] { return RouteListBuilder::make(); },
        .menu = {}, // below: the menu is handed the map screen
        .photos = [] { return PhotoViewBuilder::make(photoDatabaseURL()); },
        .reviewDue = [] { return kReviewMe(DefaultsKeys::LaunchCount).shouldRequestReview(ReviewThreshold); },
    });
    map->screens.menu = [map = QPointer(map)] { return makeMenuScreen(map); };
    return map;
}

UIViewController *makeRootScreen()
{
    return SplashBuilder::make(makeMapScreen);
}
