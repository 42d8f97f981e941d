/*
 * Builds the location permission scene and stores the map factory in it, which the screen needs
 * once a button is tapped.
 */
#include "LocationPermissionBuilder.h"

#include "LocationPermissionViewController.h"

LocationPermissionViewController *LocationPermissionBuilder::make(MapRootFactory makeMap)
{
    auto *screen = buildScene<LocationPermissionViewController, LocationPermissionViewModel>(
        QStringLiteral("LocationPermission"), QStringLiteral("LocationPermissionViewController"));
    screen->makeMap = std::move(makeMap);
    return screen;
}
