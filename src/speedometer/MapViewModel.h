#pragma once

#include "screenkit/SceneBuilder.h"

class UIViewController;

// What the map screen's view model reaches through its delegate: the screen itself, to show
// the screens it opens.
class MapViewModelDelegate
{
public:
    virtual ~MapViewModelDelegate() = default;
    virtual void showViewController(UIViewController *controller, QObject *sender) = 0;
};

using MapViewModelProtocol = ViewModelProtocol<MapViewModelDelegate>;

class MapViewModel : public MapViewModelProtocol
{
};
