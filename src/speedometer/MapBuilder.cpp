#include "MapBuilder.h"

#include "MapViewController.h"
#include "MapViewModel.h"

MapViewController *MapBuilder::make()
{
    return buildScene<MapViewController, MapViewModel>(QStringLiteral("Map"), QStringLiteral("MapViewController"));
}
