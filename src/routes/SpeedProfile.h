#pragma once

#include "screenkit/DrawLine.h"

#include <QList>
#include <QPointF>

struct RouteTrack;

// Speed over distance along a route, as the route detail charts it.
struct SpeedProfile
{
    // One point per point whose position reads, in order: x the kilometres travelled from the
    // first such point, y the speed in the route's unit. Points without a position have no
    // place along the way and are left out.
    QList<QPointF> points;
    double kilometres = 0;
    double maxSpeed = 0;

    // Needs the points sorted by Order.
    static SpeedProfile of(const QList<DrawLine> &points);
    // The same from the track of the points' positions, whose steps it reuses.
    static SpeedProfile of(const QList<DrawLine> &points, const RouteTrack &track);
};
