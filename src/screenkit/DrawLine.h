#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// One recorded point of a route, as the route detail reads it from its point record.
struct DrawLine
{
    qint64 Order = 0;
    qint64 Speed = 0;
    QString Time;
    // The position the record's "XY" holds (PointRecordReader::position); none when it does not
    // read as one. The text itself is not kept: a long route holds a million of them.
    std::optional<CLLocationCoordinate2D> position;
};

// Moved in memory as bytes: a list of a million points grows in place instead of copying.
Q_DECLARE_TYPEINFO(DrawLine, Q_RELOCATABLE_TYPE);
