#pragma once

#include "platform/location/gpx/GpxTrack.h"
#include "speedometer/PointRecord.h"

#include <QList>
#include <QString>

// A GPX track as a recorded route: the route key and the point records a recording of the same
// way at the same times would store, so imported routes read like the app's own.
struct GpxRouteImport
{
    QString key;
    QList<PointRecord> records;
    QString error;  // why the track cannot become a route; nothing else is set then

    // Only points with a position and a time count. The first is recorded; a later one when it
    // lies 15 m or more from the last one recorded, as the recorder drops fixes that stand
    // still. Each record carries its own point's position, time and speed: the file's, else
    // the distance from the point before it in its segment over the time between them. The
    // key is the first point's time and `name`, or the track's own name when `name` is empty.
    static GpxRouteImport of(const GpxTrack &track, const QString &name, bool kilometresPerHour);
};
