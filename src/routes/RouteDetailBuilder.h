#pragma once

#include "RouteDetailViewController.h"

struct RouteDetailBuilder
{
    static RouteDetailViewController *make();
};
