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
    QString XY;
    // The position XY holds (PointRecordReader::position), read with the record; none when it does
    // not read as one.
    std::optional<CLLocationCoordinate2D> position;
};
