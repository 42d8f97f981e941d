#pragma once

#include "RouteTrack.h"
#include "SpeedFigures.h"
#include "SpeedProfile.h"
#include "platform/database/DataSnapshot.h"
#include "platform/location/CLLocationCoordinate2D.h"
#include "platform/map/MKMapRect.h"
#include "screenkit/DrawLine.h"

#include <QList>
#include <QString>
#include <optional>

class ThinnedRoute;

// What the route detail shows of a route, worked out off the main thread from the route's
// records as they are read. The figures are exact. A route of up to `wholePoints` points is held
// whole, sorted by Order, and drawn point by point; a longer one is thinned as its records pass
// (ThinnedRoute), so that opening it costs the same memory whatever its length. Thinning takes
// the points in Order, so a longer route needs its records stored in their order, as the
// recorder and the import store them (points out of order within a few thousand records are
// sorted on the way).
struct RouteDetailContent
{
    static constexpr qsizetype DefaultWholePoints = 1000000;

    // Where the route lies: its first and last position, and the map area around its track.
    struct Extent
    {
        CLLocationCoordinate2D start;
        CLLocationCoordinate2D finish;
        MKMapRect area;
    };

    QString unit;
    // Why the route cannot be shown: its read failed, or it is too long to be held whole and
    // its records are not stored in their order.
    std::optional<QString> failure;
    // Every point in Order, for a route held whole; none for a thinned one.
    QList<DrawLine> points;
    qsizetype pointCount = 0;
    // The rest is set for a route of two points or more.
    SpeedFigures speeds;
    double distanceMetres = 0;
    QString firstTime;
    QString lastTime;
    RouteTrack track;             // as it is drawn
    SpeedProfile profile;         // as it is charted
    std::optional<Extent> extent; // none when no position reads

    // `progress` hears the share of the records read, from the reading threads.
    static RouteDetailContent read(const DataSnapshot &route, qsizetype wholePoints,
                                   const SnapshotSource::Progress &progress);

private:
    void setWhole(QList<DrawLine> points);
    void setThinned(const ThinnedRoute &route);
    void setTrack(const QList<CLLocationCoordinate2D> &coordinates);
};
