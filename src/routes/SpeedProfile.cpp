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
    double metres = 0;
    qsizetype located = 0;
    for (const DrawLine &line : points) {
        if (!RouteCoordinates::fromXY(line.XY))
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
