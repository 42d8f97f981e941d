#pragma once

class Basemap;
class MapViewport;
class QPainter;

// Draws the offline basemap under the tiles: sea over the whole view, the land on it, then the
// coastlines and the borders between countries, all turned with the map. Only what reaches
// into the view is drawn, at the detail its scale shows. Lighter for the standard map, darker
// for satellite.
namespace BasemapPainter {
void paint(QPainter *painter, const MapViewport &viewport, const Basemap &basemap, int mapType);
}
