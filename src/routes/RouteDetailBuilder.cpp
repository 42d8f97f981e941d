#include "RouteDetailBuilder.h"

#include "RouteDetailViewController.h"
#include "RouteDetailViewModel.h"

RouteDetailViewController *RouteDetailBuilder::make()
{
    return buildScene<RouteDetailViewController, RouteDetailViewModel>(QStringLiteral("RouteDetail"),
                                                                       QStringLiteral("RouteDetailViewController"));
}
