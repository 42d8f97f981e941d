#pragma once

#include "TileKey.h"

#include <QList>

class MapViewport;
class QPainter;
class TileLoader;

// Draws the tiles that are in memory, each turned with the map; a tile not loaded yet is stood
// in for by the part of a loaded tile a few levels out that covers it.
namespace TilePainter {
void paint(QPainter *painter, const MapViewport &viewport, const QList<TileKey> &tiles, const TileLoader &loader);
}
