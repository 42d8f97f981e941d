/*
 * Makes the route list screen without an instance of the builder.
 */
#pragma once

#include "RouteListViewController.h"

struct RouteListBuilder
{
    static RouteListViewController *make();
};
