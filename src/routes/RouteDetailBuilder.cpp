/*
 * Builds the detail scene and then stores the route, which must be set before viewDidLoad copies
 * it for reading.
 */
#include "RouteDetailBuilder.h"

#include "RouteDetailViewController.h"
#include "RouteDetailViewModel.h"

RouteDetailViewController *RouteDetailBuilder::make(const DataSnapshot &route)
{
    auto *controller = buildScene<RouteDetailViewController, RouteDetailViewModel>(
        QStringLiteral("RouteDetail"), QStringLiteral("RouteDetailViewController"));
    controller->route = route;
    return controller;
}
