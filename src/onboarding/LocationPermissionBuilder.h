#pragma once

#include "MapHandOff.h"

class LocationPermissionViewController;

struct LocationPermissionBuilder
{
    // `makeMap` makes the map screen the location screen hands over to.
    static LocationPermissionViewController *make(MapRootFactory makeMap);
};
