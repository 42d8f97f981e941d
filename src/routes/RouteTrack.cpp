#include "RouteTrack.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/location/CLLocation.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double segmentBreakMetres = 15;

// Without a timestamp: a location made per point would otherwise read the clock each time.
CLLocation location(const CLLocationCoordinate2D &coordinate)
{
    return CLLocation(coordinate, 0, -1, -1, QDateTime());
}

// Below this many steps a route is measured on one thread: starting others costs more.
constexpr qsizetype stepsPerThread = 4096;

}

// Each step is independent of the others, so long routes share the steps among the cores.
QList<double> RouteTrack::measureSteps(const Coordinates &coordinates)
{
    const qsizetype count = std::max<qsizetype>(coordinates.size() - 1, 0);
    QList<double> steps(count);
    double *metres = steps.data();
    DispatchQueue::concurrentPerform(count, stepsPerThread, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            metres[i] = location(coordinates[i]).distanceFromLocation(location(coordinates[i + 1]));
    });
    return steps;
}

namespace {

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
    track.stepMetres = measureSteps(coordinates);
    for (double metres : track.stepMetres)
        track.distanceMetres += metres;
    for (const QList<qsizetype> &run : runs(track.stepMetres)) {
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
    return runs(measureSteps(coordinates));
}

QString RouteTrack::kilometresText(double metres)
{
    return QString::asprintf("%.2f", metres / 1000);
}
