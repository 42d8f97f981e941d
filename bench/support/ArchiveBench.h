#pragma once

#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/map/basemap/OfflineBasemap.h"
#include "platform/ui/WindowRenderer.h"
#include "screenkit/InstallKey.h"
#include "screenkit/RouteSummary.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"

#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <memory>

// The archive benchmarks' set-up, outside their timers: the app launched on a fresh data
// directory, past its prompts, with a route tree stored and the window rendering it offscreen.
struct ArchiveBench
{
    QTemporaryDir data;
    AppDelegate delegate;
    MapViewController *map = nullptr;
    std::unique_ptr<WindowRenderer> renderer;

    // The data directory is in place from here on, for what the benchmark keeps there before the
    // launch; `overrides` name the database and the file store when they are not the embedded ones.
    explicit ArchiveBench(AppDelegate::Overrides overrides = {}) : delegate(std::move(overrides))
    {
        DataDirectory::setPath(data.path());
    }

    // Launches, stores `routes` (route key to points) as the installation's archive with their
    // summaries, as recordings leave them, unless there are none, and shows the window; false,
    // saying why, when any of it fails.
    bool launch(const QVariantMap &routes = {})
    {
        map = MapScreenDriver::launchWithPromptsAnswered(delegate);
        if (!map)
            return failed("the app did not launch");
        if (!routes.isEmpty() && !storeArchive(routes))
            return failed("the archive could not be stored");
        renderer = std::make_unique<WindowRenderer>(AppContainer::shared().router().window());
        renderer->show();
        // The map reads its offline basemap off the main thread as it first shows; a user taps
        // no sooner than that is done, and the reading would share the cores and the memory
        // with what the benchmarks measure.
        return runMainQueueUntil([] { return OfflineBasemap::shared().isSettled(); }, 60000)
            || failed("the offline basemap was not read");
    }

    static bool failed(const char *why)
    {
        std::fprintf(stderr, "bench: %s\n", why);
        return false;
    }

private:
    static bool storeArchive(const QVariantMap &routes)
    {
        QVariantMap summaries;
        for (auto route = routes.cbegin(); route != routes.cend(); ++route)
            summaries.insert(route.key(), RouteSummary::ofRecords(route.value()).toValue());
        if (!store(DatabaseNames::RouteList, routes) || !store(DatabaseNames::RouteSummaries, summaries))
            return false;
        // The stored tree is freed on the database's thread once the write is done; handing
        // those many small blocks back now keeps their clean-up out of the measured time.
        Database::database()->waitUntilIdle();
        malloc_trim(0);
        return true;
    }

    static bool store(const QString &name, const QVariantMap &tree)
    {
        std::optional<bool> stored;
        Database::database()->reference().child(InstallKey::value()).child(name)
            .setValue(tree, [&](std::optional<DatabaseError> error) { stored = !error; });
        return runMainQueueUntil([&] { return stored.has_value(); }, 600000) && *stored;
    }
};
