/*
 * Hands buildScene the screen type, the view model type and the two names for the route list.
 */
#include "RouteListBuilder.h"

#include "RouteListViewController.h"
#include "RouteListViewModel.h"

RouteListViewController *RouteListBuilder::make()
{
    return buildScene<RouteListViewController, RouteListViewModel>(QStringLiteral("RouteList"),
                                                                   QStringLiteral("RouteListViewController"));
}
