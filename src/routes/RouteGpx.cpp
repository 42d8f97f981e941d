/*
 * Turns recorded points into GPX segments. Points with a position are collected first, RouteTrack
 * splits their coordinates into runs of indexes, and each run becomes one segment whose points
 * pointOf converts.
 */
#include "RouteGpx.h"

#include "RouteTrack.h"

namespace {

constexpr double KilometresPerHourPerMetrePerSecond = 3.6;
constexpr double KilometresPerMile = 1.6;

double metresPerSecond(qint64 speed, const QString &unit)
{
    // 36 km/h gives 10 m/s; 36 mph becomes 57.6 km/h first, then 16 m/s.
    const double kilometresPerHour = unit == QLatin1String("km/h") ? speed : speed * KilometresPerMile;
    return kilometresPerHour / KilometresPerHourPerMetrePerSecond;
}

GpxTrackPoint pointOf(const DrawLine &line, const CLLocationCoordinate2D &coordinate, const QString &unit)
{
    GpxTrackPoint point;
    point.coordinate = coordinate;
    point.hasPosition = true;
    point.time = QDateTime::fromString(line.Time, QStringLiteral("dd.MM.yyyy HH:mm")).toUTC();
    point.speed = metresPerSecond(line.Speed, unit);
    return point;
}

}

namespace RouteGpx {

GpxTrack track(const QList<DrawLine> &points, const QString &unit, const QString &name)
{
    // Filled in step with coordinates, so one index from a run finds both the point and its
    // position. The pointers borrow from `points`.
    QList<const DrawLine *> located;
    RouteTrack::Coordinates coordinates;
    for (const DrawLine &line : points) {
        if (line.position) {
            located.append(&line);
            coordinates.append(*line.position);
        }
    }
    GpxTrack gpx;
    gpx.name = name;
    for (const QList<qsizetype> &run : RouteTrack::segmentIndexes(coordinates)) {
        QList<GpxTrackPoint> segment;
        for (qsizetype index : run)
            segment.append(pointOf(*located[index], coordinates[index], unit));
        gpx.segments.append(segment);
    }
    return gpx;
}

}
