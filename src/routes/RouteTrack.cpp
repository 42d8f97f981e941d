#include "RouteTrack.h"

#include "platform/location/CLLocation.h"

#include <utility>

namespace {

constexpr double segmentBreakMetres = 15;

// Without a timestamp: a location made per point would otherwise read the clock each time.
CLLocation location(const CLLocationCoordinate2D &coordinate)
{
    return CLLocation(coordinate, 0, -1, -1, QDateTime());
}


// The geodesic distance of each step between consecutive positions, in metres.
QList<double> stepMetres(const RouteTrack::Coordinates &coordinates)
{
    QList<double> steps;
    for (qsizetype i = 0; i + 1 < coordinates.size(); ++i)
        steps.append(location(coordinates[i]).distanceFromLocation(location(coordinates[i + 1])));
    return steps;
}

QList<QList<qsizetype>> runs(const QList<double> &steps)
{
    QList<QList<qsizetype>> segments;
    QList<qsizetype> current;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (current.isEmpty() || steps[i] >= segmentBreakMetres)
            current.append(i);
        current.append(i + 1);
        if (steps[i] >= segmentBreakMetres)
            segments.append(std::exchange(current, {}));
    }
    if (!current.isEmpty())
        segments.append(current);
    return segments;
}

}

RouteTrack RouteTrack::of(const Coordinates &coordinates)
{
    RouteTrack track;
    const QList<double> steps = stepMetres(coordinates);
    for (double metres : steps)
        track.distanceMetres += metres;
    for (const QList<qsizetype> &run : runs(steps)) {
        Coordinates segment;
        segment.reserve(run.size());
        for (qsizetype index : run)
            segment.append(coordinates[index]);
        track.segments.append(segment);
    }
    return track;
}

QList<QList<qsizetype>> RouteTrack::segmentIndexes(const Coordinates &coordinates)
{
    return runs(stepMetres(coordinates));
}

QString RouteTrack::kilometresText() const
{
    return QString::asprintf("%.2f", distanceMetres / 1000);
}
