#pragma once

#include "RouteDetailViewController.h"

struct RouteDetailBuilder
{
    // The detail of `route`, the route's node as the list read it; its points are loaded in
    // the detail's background work.
    static RouteDetailViewController *make(const DataSnapshot &route);
};
