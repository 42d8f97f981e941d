#pragma once

#include <QString>

class MapViewport;
class QPainter;

// What is drawn over the map and does not move with it.
namespace MapOrnaments {
// A compass in the top right corner, pointing north, while the map is turned.
void paintCompass(QPainter *painter, const MapViewport &viewport);
// The tile layer's credit in the bottom right corner, as its licence asks.
void paintAttribution(QPainter *painter, const MapViewport &viewport, const QString &attribution);
// A short notice about the map itself (tiles that cannot load), centred at its top edge: between
// the buttons that stand in the top corners, above the room a framed route keeps free.
void paintNotice(QPainter *painter, const MapViewport &viewport, const QString &notice);
}
