#pragma once

#include "screenkit/SceneBuilder.h"
#include "screenkit/ViewControllerShowing.h"

// What the route list's view model reaches through its delegate: the list, to show the route
// detail.
class RouteListViewModelDelegate : public virtual ViewControllerShowing
{
};

using RouteListViewModelProtocol = ViewModelProtocol<RouteListViewModelDelegate>;

class RouteListViewModel : public RouteListViewModelProtocol
{
};
