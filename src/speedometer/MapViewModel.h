#pragma once

#include "screenkit/SceneBuilder.h"
#include "screenkit/ViewControllerShowing.h"

// What the map screen's view model reaches through its delegate: the screen itself, to show
// the screens it opens.
class MapViewModelDelegate : public virtual ViewControllerShowing
{
};

using MapViewModelProtocol = ViewModelProtocol<MapViewModelDelegate>;

class MapViewModel : public MapViewModelProtocol
{
};
