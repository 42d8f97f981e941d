/*
 * Turns a parsed GPX track into the key and records of a stored route. timedPoints first flattens
 * the segments into one list and settles a speed for each usable point; `of` then checks the name,
 * builds the key and thins the list by distance. Speeds are worked out before thinning, so they
 * come from neighbouring points and not from neighbouring records.
 */
#include "GpxRouteImport.h"

#include "platform/location/CLLocation.h"
#include "speedometer/RecordingStep.h"
#include "speedometer/RouteKey.h"
#include "speedometer/SpeedReadout.h"

namespace {

struct TimedPoint
{
    CLLocation location;
    // 0 when unknown, whereas the location above carries -1 for a speed missing from the file;
    // records are made from this one.
    double speed = 0;  // metres per second
};

CLLocation locationOf(const GpxTrackPoint &point)
{
    return CLLocation(point.coordinate, -1, -1, point.speed.value_or(-1), point.time);
}

QList<TimedPoint> timedPoints(const GpxTrack &track)
{
    QList<TimedPoint> points;
    for (const QList<GpxTrackPoint> &segment : track.segments) {
        // Starts afresh with each segment, so the gap between two segments never yields a speed.
        std::optional<CLLocation> previous;
        for (const GpxTrackPoint &point : segment) {
            if (!point.hasPosition || !point.time.isValid())
                continue;
            const CLLocation location = locationOf(point);
            double speed = point.speed.value_or(0);
            if (!point.speed && previous) {
                const double seconds = previous->timestamp().msecsTo(point.time) / 1000.0;
                // 150 m in 10 s gives 15 m/s. Equal or backward times give 0 instead of a division
                // by zero or a negative speed.
                speed = seconds > 0 ? location.distanceFromLocation(*previous) / seconds : 0;
            }
            points.append({location, speed});
            previous = location;
        }
    }
    return points;
}

}

GpxRouteImport GpxRouteImport::of(const GpxTrack &track, const QString &name, bool kilometresPerHour)
{
    GpxRouteImport route;
    const QList<TimedPoint> points = timedPoints(track);
    if (points.isEmpty()) {
        route.error = QStringLiteral("the file has no track points with a time");
        return route;
    }
    const QString routeName = name.isEmpty() ? track.name : name;
    const qint64 start = points.first().location.timestamp().toSecsSinceEpoch();
    if (const std::optional<RouteKey::Refusal> refusal = RouteKey::refusalFor(routeName, start)) {
        route.error = RouteKey::messageKey(*refusal);
        return route;
    }
    route.key = RouteKey::make(start, routeName);
    const QString unit = kilometresPerHour ? QStringLiteral("km/h") : QStringLiteral("mph");
    std::optional<CLLocation> lastRecorded;
    for (const TimedPoint &point : points) {
        // Measured from the last record, not the last point: with points every 10 m on a straight
        // line, those at 0, 20 and 40 m are kept.
        if (lastRecorded && point.location.distanceFromLocation(*lastRecorded) < RecordingStep::MinimumStepMetres)
            continue;
        lastRecorded = point.location;
        route.records.append({point.location.coordinate(), SpeedReadout::speedFigure(point.speed, kilometresPerHour),
                              point.location.timestamp(), int(route.records.size()) + 1, unit});
    }
    return route;
}
