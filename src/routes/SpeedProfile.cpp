#include "SpeedProfile.h"

#include "RouteCoordinates.h"
#include "platform/location/CLLocation.h"

#include <algorithm>

SpeedProfile SpeedProfile::of(const QList<DrawLine> &points)
{
    SpeedProfile profile;
    std::optional<CLLocation> previous;
    double metres = 0;
    for (const DrawLine &line : points) {
        const std::optional<CLLocationCoordinate2D> coordinate = RouteCoordinates::fromXY(line.XY);
        if (!coordinate)
            continue;
        const CLLocation location(*coordinate, 0, -1, -1, QDateTime());
        if (previous)
            metres += location.distanceFromLocation(*previous);
        previous = location;
        profile.points.append(QPointF(metres / 1000, double(line.Speed)));
        profile.maxSpeed = std::max(profile.maxSpeed, double(line.Speed));
    }
    profile.kilometres = metres / 1000;
    return profile;
}
