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

    static DatabaseReference summaries()
    {
        return Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteSummaries);
    }

    // Replaces the whole route tree, without summaries; a null value empties it.
    static bool storeRoutes(const QVariant &tree) { return store(summaries(), QVariant()) && store(routes(), tree); }

    static bool store(const DatabaseReference &node, const QVariant &value)
    {
        bool done = false;
        bool ok = false;
        node.setValue(value, [&](std::optional<DatabaseError> error) {
            ok = !error;
            done = true;
        });
        return runMainQueueUntil([&] { return done; }) && ok;
    }

    // The value stored at `node` now; null when missing or unreadable.
    static QVariant storedValue(const DatabaseReference &node)
    {
        std::optional<QVariant> value;
        node.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) { value = snapshot.value(); });
        if (!runMainQueueUntil([&] { return value.has_value(); }))
            QTest::qFail("the stored value was never read", __FILE__, __LINE__);
        return value.value_or(QVariant());
    }

    // The keys of the stored routes, as the database holds them now; empty when unreadable.
    static QStringList storedRouteKeys() { return storedValue(routes()).toMap().keys(); }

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
