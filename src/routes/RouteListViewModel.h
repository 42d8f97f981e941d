#pragma once

#include "screenkit/SceneBuilder.h"

class QObject;
class UIViewController;

// What the route list's view model reaches through its delegate: the list, to show the route
// detail.
class RouteListViewModelDelegate
{
public:
    virtual ~RouteListViewModelDelegate() = default;
    virtual void showViewController(UIViewController *controller, QObject *sender) = 0;
};

using RouteListViewModelProtocol = ViewModelProtocol<RouteListViewModelDelegate>;

class RouteListViewModel : public RouteListViewModelProtocol
{
};
