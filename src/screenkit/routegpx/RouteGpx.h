#pragma once

#include "screenkit/DrawLine.h"
#include "platform/location/gpx/GpxTrack.h"

#include <QList>
#include <QString>

// A recorded route as a GPX track: one track point per record, in Order, a segment for each
// stretch of continuous logging.
namespace RouteGpx {

// `points` sorted by Order, `unit` the route's ("km/h", else miles per hour), `name` its title.
// Points whose position does not read are left out, as the detail leaves them out of its track.
// A new segment starts where two timed points lie more than five minutes apart (a recording
// resumed after a stop or a crash, which the records show only by that silence).
// Times are the recorded local times (to the minute) in UTC; a time that does not read gives a
// point without one. Speeds go from the route's unit to metres per second by the factors the
// readout used to make them (SpeedUnits).
GpxTrack track(const QList<DrawLine> &points, const QString &unit, const QString &name);

}
