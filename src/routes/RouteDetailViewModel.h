#pragma once

#include "screenkit/SceneBuilder.h"

// The route detail's view model: only the link back to the screen, which needs nothing of it.
class RouteDetailViewModelDelegate
{
public:
    virtual ~RouteDetailViewModelDelegate() = default;
};

using RouteDetailViewModelProtocol = ViewModelProtocol<RouteDetailViewModelDelegate>;

class RouteDetailViewModel : public RouteDetailViewModelProtocol
{
};
