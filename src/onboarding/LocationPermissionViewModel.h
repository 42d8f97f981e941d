#pragma once

#include "screenkit/SceneBuilder.h"

class UIViewController;

// What the location permission screen's view model reaches through its delegate: the screen
// from which the map is shown.
class LocationPermissionViewModelDelegate
{
public:
    virtual ~LocationPermissionViewModelDelegate() = default;
    virtual UIViewController *presentingScreen() = 0;
};

using LocationPermissionViewModelProtocol = ViewModelProtocol<LocationPermissionViewModelDelegate>;

class LocationPermissionViewModel : public LocationPermissionViewModelProtocol
{
};
