#pragma once

#include "screenkit/DrawLine.h"

#include <QList>

// The minimum, average and maximum speed of a route, over every point it has (also points
// without a readable position and points standing still).
struct SpeedFigures
{
    qint64 min = 0;
    qint64 avg = 0;
    qint64 max = 0;

    // Needs at least one point. The average is the mean in double precision, truncated
    // toward zero.
    static SpeedFigures of(const QList<DrawLine> &points);
};
