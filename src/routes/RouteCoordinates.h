#pragma once

#include "DrawLine.h"
#include "platform/location/CLLocationCoordinate2D.h"

#include <QList>
#include <optional>

// Positions of a route's points, from their "longitude,latitude" texts.
namespace RouteCoordinates {

// The position an XY text holds: split at commas with empty pieces dropped, the first piece
// is the longitude and the second the latitude; later pieces are ignored. None when fewer
// than two pieces remain, either does not read as a number, or they are no place on the globe
// (a longitude outside [-180, 180] or a latitude outside [-90, 90], or not finite).
std::optional<CLLocationCoordinate2D> fromXY(const QString &xy);

// The positions of the points in their order; points without one are skipped.
QList<CLLocationCoordinate2D> of(const QList<DrawLine> &points);

}
