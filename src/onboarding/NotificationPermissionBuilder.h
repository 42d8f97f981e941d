#pragma once

#include "MapHandOff.h"

class NotificationPermissionViewController;

struct NotificationPermissionBuilder
{
    // `makeMap` goes on to the location screen, which hands over to the map.
    static NotificationPermissionViewController *make(MapRootFactory makeMap);
};
