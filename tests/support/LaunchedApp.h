#pragma once

#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/ui/UINavigationController.h"
#include "speedometer/MapViewController.h"
#include "support/TestDataDirectory.h"

// The app on a fresh data directory, launched by a user who has allowed location while the app
// is in use and declined tracking, so no prompt stands between the launch and the map screen.
// What a test stores before launch() (defaults, database rows) is there when the app starts.
struct LaunchedApp
{
    TestDataDirectory data;
    AppDelegate delegate;
    MapViewController *map = nullptr;

    // Launches and waits for the map screen; false when it did not appear.
    bool launch()
    {
        map = MapScreenDriver::launchWithPromptsAnswered(delegate);
        return map != nullptr;
    }

    UINavigationController *navigation() const { return map ? map->navigationController() : nullptr; }
};
