#pragma once

#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UINavigationController.h"
#include "speedometer/MapViewController.h"
#include "support/LaunchedApp.h"

#include <QTest>

// The app launched on a fresh data directory, with its map screen's navigation stack, and the
// install's route tree to fill.
struct RouteArchiveFixture
{
    LaunchedApp app;
    UINavigationController *navigation = nullptr;

    bool launch()
    {
        navigation = app.launch() ? app.navigation() : nullptr;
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

    // The keys of the stored routes, as the database holds them now; empty when unreadable.
    static QStringList storedRouteKeys()
    {
        std::optional<QStringList> keys;
        routes().observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
            keys = snapshot.value().toMap().keys();
        });
        if (!runMainQueueUntil([&] { return keys.has_value(); }))
            QTest::qFail("the stored routes were never read", __FILE__, __LINE__);
        return keys.value_or(QStringList());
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
