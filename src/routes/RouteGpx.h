#pragma once

#include "screenkit/DrawLine.h"
#include "platform/location/gpx/GpxTrack.h"

#include <QList>
#include <QString>

// A recorded route as a GPX track, segment for segment as the route detail draws it.
namespace RouteGpx {

// `points` sorted by Order, `unit` the route's ("km/h", else miles per hour), `name` its title.
// Points whose position does not read are left out, as the detail leaves them out of its track.
// Times are the recorded local times (to the minute) in UTC; a time that does not read gives a
// point without one. Speeds go from the route's unit to metres per second by the factors the
// readout used to make them (3.6 for km/h, 3.6 / 1.6 for mph).
GpxTrack track(const QList<DrawLine> &points, const QString &unit, const QString &name);

}
