/*
 * Builds the map scene and hands over the screen factories its buttons will open.
 */
#include "MapBuilder.h"

#include "MapViewController.h"
#include "MapViewModel.h"

MapViewController *MapBuilder::make(MapScreens screens)
{
    auto *map = buildScene<MapViewController, MapViewModel>(QStringLiteral("Map"), QStringLiteral("MapViewController"));
    map->screens = std::move(screens);
    return map;
}
