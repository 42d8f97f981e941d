#pragma once

#include "platform/location/CLLocation.h"
#include "screenkit/PointRecord.h"

#include <QList>
#include <QString>

// The fixes read from a GPX track as a recorded route: the route key and the point records a
// recording of the same way at the same times would store, so imported routes read like the
// app's own.
struct GpxRouteImport
{
    QString key;
    QList<PointRecord> records;
    QString error;  // why the track cannot become a route; nothing else is set then

    // `fixes` as GpxReader reads them, the same as a replay of the file delivers, so the import
    // keeps exactly the points, times and speeds a replay shows. The first fix is recorded; a
    // later one when it lies 15 m or more from the last one recorded, as the recorder drops
    // fixes that stand still. Each record carries its own fix's position, time and speed. The
    // key is the first fix's time and `name`.
    static GpxRouteImport of(const QList<CLLocation> &fixes, const QString &name, bool kilometresPerHour);
};
