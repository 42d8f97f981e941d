#include "RouteGpx.h"

#include "platform/location/SpeedUnits.h"

#include <cstdlib>

namespace {

// The records do not mark where a recording was resumed (after a stop or a crash): their Order
// runs on. What shows is the silence between two records, which the export takes as a break in
// the logging when it is longer than this. A halt that long without moving 15 m breaks the same.
constexpr qint64 MaxSecondsWithinSegment = 5 * 60;

double metresPerSecond(qint64 speed, const QString &unit)
{
    const double kilometresPerHour = unit == QLatin1String("km/h") ? speed : speed * SpeedUnits::KilometresPerMile;
    return SpeedUnits::metresPerSecond(kilometresPerHour);
}

// `line` has a position.
GpxTrackPoint pointOf(const DrawLine &line, const QString &unit)
{
    GpxTrackPoint point;
    point.coordinate = *line.position;
    point.hasPosition = true;
    point.time = QDateTime::fromString(line.Time, QStringLiteral("dd.MM.yyyy HH:mm")).toUTC();
    point.speed = metresPerSecond(line.Speed, unit);
    return point;
}

// Whether the logging broke between the last timed point and the next: their times lie more
// than five minutes apart, either way (a resumed route can go on from an earlier clock). A point
// without a time tells nothing and continues the segment.
bool breaksBetween(const QDateTime &lastTime, const QDateTime &time)
{
    return lastTime.isValid() && time.isValid() && std::abs(lastTime.secsTo(time)) > MaxSecondsWithinSegment;
}

}

namespace RouteGpx {

GpxTrack track(const QList<DrawLine> &points, const QString &unit, const QString &name)
{
    GpxTrack gpx;
    gpx.name = name;
    QDateTime lastTime;
    for (const DrawLine &line : points) {
        if (!line.position)
            continue;
        const GpxTrackPoint point = pointOf(line, unit);
        if (gpx.segments.isEmpty() || breaksBetween(lastTime, point.time))
            gpx.segments.emplaceBack();
        gpx.segments.last().append(point);
        if (point.time.isValid())
            lastTime = point.time;
    }
    return gpx;
}

}
