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

}

RouteTrack RouteTrack::of(const Coordinates &coordinates)
{
    RouteTrack track;
    Coordinates current;
    for (qsizetype i = 0; i + 1 < coordinates.size(); ++i) {
        const double metres = location(coordinates[i]).distanceFromLocation(location(coordinates[i + 1]));
        track.distanceMetres += metres;
        if (current.isEmpty() || metres >= segmentBreakMetres)
            current.append(coordinates[i]);
        current.append(coordinates[i + 1]);
        if (metres >= segmentBreakMetres)
            track.segments.append(std::exchange(current, {}));
    }
    if (!current.isEmpty())
        track.segments.append(current);
    return track;
}

QString RouteTrack::kilometresText() const
{
    return QString::asprintf("%.2f", distanceMetres / 1000);
}
