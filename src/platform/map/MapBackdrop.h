#pragma once

class MapViewport;
class QPainter;

// The plain ground under the tiles: a flat colour with a faint grid that moves and turns with the
// map, so that a map without tiles still shows where it goes. Lighter for the standard map,
// darker for satellite.
namespace MapBackdrop {
void paint(QPainter *painter, const MapViewport &viewport, int mapType);
}
