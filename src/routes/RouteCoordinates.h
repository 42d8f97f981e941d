#pragma once

#include "screenkit/DrawLine.h"
#include "platform/location/CLLocationCoordinate2D.h"

#include <QList>

// Positions of a route's points, as their records were read.
namespace RouteCoordinates {

// The positions of the points in their order; points without one are skipped.
QList<CLLocationCoordinate2D> of(const QList<DrawLine> &points);

}
