#pragma once

#include "MapHandOff.h"

class SplashViewController;

struct SplashBuilder
{
    // The splash screen; `makeMap` makes the map screen it hands over to, directly or after the
    // onboarding.
    static SplashViewController *make(MapRootFactory makeMap);
};
