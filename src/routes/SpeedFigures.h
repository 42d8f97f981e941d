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

    // The same figures taken a speed at a time, in the points' order, for a route that is
    // never held whole.
    class Tally
    {
    public:
        void add(qint64 speed);
        // Needs at least one speed.
        SpeedFigures figures() const;

    private:
        qsizetype m_count = 0;
        double m_sum = 0;
        qint64 m_min = 0;
        qint64 m_max = 0;
    };
};
