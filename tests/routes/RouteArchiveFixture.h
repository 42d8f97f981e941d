#pragma once

#include "app/AppDelegate.h"
#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/ui/UINavigationController.h"
#include "speedometer/MapViewController.h"
#include "support/TestDataDirectory.h"

#include <QTest>

// The app launched on a fresh data directory, with its map screen's navigation stack, and the
// install's route tree to fill.
struct RouteArchiveFixture
{
    TestDataDirectory data;
    AppDelegate delegate;
    UINavigationController *navigation = nullptr;

    bool launch()
    {
        PlatformPermissions::shared().setStatus(PermissionKind::Location, 4);
        PlatformPermissions::shared().setStatus(PermissionKind::Tracking, 2);
        if (!delegate.didFinishLaunchingWithOptions(std::nullopt))
            return false;
        MapViewController *map = MapScreenDriver::waitForMapScreen();
        navigation = map ? map->navigationController() : nullptr;
        return navigation != nullptr;
    }

    static DatabaseReference routes()
    {
        return Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteList);
    }

    // Replaces the whole route tree; a null value empties it.
    static bool storeRoutes(const QVariant &tree)
    {
        bool done = false;
        bool ok = false;
        routes().setValue(tree, [&](std::optional<DatabaseError> error) {
            ok = !error;
            done = true;
        });
        return runMainQueueUntil([&] { return done; }) && ok;
    }

    // Shows a screen above the map, as the app does, and waits until its loading is over.
    bool show(UIViewController *screen)
    {
        navigation->pushViewController(screen, false);
        screen->loadViewIfNeeded();
        return settle(screen);
    }

    static bool settle(UIViewController *screen)
    {
        return runMainQueueUntil([screen] { return loadingOverlay(screen) == nullptr; });
    }

    void popToMap()
    {
        while (navigation->viewControllers().size() > 1)
            navigation->popViewControllerAnimated(false);
    }
};
