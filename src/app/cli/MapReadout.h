#pragma once

#include <QJsonObject>

class MapViewController;

// What the map screen shows: speed figure, unit, GPS indicator, distance, whether a recording
// runs and how many of its points the database has confirmed, and what it says about the fix
// source ("source": "Demo drive" or "Replay: FILE", "sourceStatus"; empty when not shown).
QJsonObject mapReadout(const MapViewController *map);
