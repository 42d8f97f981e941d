#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QList>
#include <QString>

// A route's drawn track and length, from its positions in order.
struct RouteTrack
{
    using Coordinates = QList<CLLocationCoordinate2D>;

    // Runs of coordinates, each drawn as one line. A step of 15 m or more closes the run it
    // ends; shorter steps extend the current run. Every step belongs to exactly one run, so
    // the runs draw the whole route; a single position gives no run.
    QList<Coordinates> segments;
    // The geodesic distance of each step between consecutive positions, in metres, and their
    // sum taken in order.
    QList<double> stepMetres;
    double distanceMetres = 0;

    static RouteTrack of(const Coordinates &coordinates);
    // The geodesic distance of each step between consecutive coordinates, in metres.
    static QList<double> measureSteps(const Coordinates &coordinates);
    // The same runs as `segments`, as indexes into `coordinates`, for callers that carry more
    // than a position per point.
    static QList<QList<qsizetype>> segmentIndexes(const Coordinates &coordinates);
    // The length in kilometres with two decimals, whatever unit the route was recorded in.
    QString kilometresText() const { return kilometresText(distanceMetres); }
    static QString kilometresText(double metres);
};
