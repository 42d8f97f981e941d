#pragma once

#include <QJsonObject>

class MapViewController;

// What the map screen shows: speed figure, unit, GPS indicator, distance, whether a recording
// runs and how many of its points the database has confirmed.
QJsonObject mapReadout(const MapViewController *map);
