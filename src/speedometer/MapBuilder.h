/*
 * Makes the map screen; without factories its doors stay inert.
 */
#pragma once

#include "MapScreens.h"

class MapViewController;

struct MapBuilder
{
    static MapViewController *make(MapScreens screens = {});
};
