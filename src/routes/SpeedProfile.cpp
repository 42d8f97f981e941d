#include "SpeedProfile.h"

#include "RouteCoordinates.h"
#include "RouteTrack.h"

#include <algorithm>

SpeedProfile SpeedProfile::of(const QList<DrawLine> &points)
{
    return of(points, RouteTrack::of(RouteCoordinates::of(points)));
}

SpeedProfile SpeedProfile::of(const QList<DrawLine> &points, const RouteTrack &track)
{
    SpeedProfile profile;
    profile.points.reserve(points.size());
    // A step per pair of neighbours means every point's position read: reading them all again
    // would cost as much as the first time, for nothing.
    const bool everyPointLocated = points.size() >= 2 && track.stepMetres.size() == points.size() - 1;
    double metres = 0;
    qsizetype located = 0;
    for (const DrawLine &line : points) {
        if (!everyPointLocated && !line.position)
            continue;
        if (located > 0)
            metres += track.stepMetres.value(located - 1);
        ++located;
        profile.points.append(QPointF(metres / 1000, double(line.Speed)));
        profile.maxSpeed = std::max(profile.maxSpeed, double(line.Speed));
    }
    profile.kilometres = metres / 1000;
    return profile;
}
