#pragma once

#include "DrawLine.h"

#include <QList>
#include <QVariant>

// Reading a route's subtree (a map from generated keys to point records) into points.
namespace RoutePoints {

// One point per well-formed record, in the map's own order. A record without a numeric
// "Order" or without text "Time" and "XY" is left out: it has no place in the sequence
// and no moment or position to show. A "Speed" that is not a plain base-10 whole number
// in text reads as 0.
QList<DrawLine> parse(const QVariant &route);

// Ascending by Order; points with equal Order keep their relative order.
void sortByOrder(QList<DrawLine> &points);

}
