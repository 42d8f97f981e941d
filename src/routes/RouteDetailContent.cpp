#include "RouteDetailContent.h"

#include "RouteCoordinates.h"
#include "ThinnedRoute.h"
#include "platform/map/MKMapPoint.h"
#include "screenkit/RoutePoints.h"

#include <algorithm>

namespace {
// Points handed on from the reading at a time: a share of the whole that no route takes
// noticeably longer to sort, and few enough to hold beside the thinned route.
constexpr qsizetype kMaxChunkPoints = 65536;

// None for a route none of whose positions read.
std::optional<RouteDetailContent::Extent> extentOf(const QList<CLLocationCoordinate2D> &coordinates)
{
    if (coordinates.isEmpty())
        return std::nullopt;
    MKMapRect area = MKMapRectNull;
    for (const CLLocationCoordinate2D &coordinate : coordinates) {
        const MKMapPoint point = MKMapPointForCoordinate(coordinate);
        area = MKMapRectUnion(area, MKMapRectMake(point.x, point.y, 0, 0));
    }
    return RouteDetailContent::Extent{coordinates.first(), coordinates.last(), area};
}
}

RouteDetailContent RouteDetailContent::read(const DataSnapshot &route, qsizetype wholePoints,
                                            const SnapshotSource::Progress &progress)
{
    QList<DrawLine> held;
    std::optional<ThinnedRoute> thinned;
    bool inOrder = true;
    // Points are held until there are more than the route may hold whole; from then on they are
    // thinned, a chunk at a time, each chunk sorted.
    const auto take = [&](QList<DrawLine> &&points) {
        if (!inOrder)
            return;
        if (!thinned && held.size() + points.size() <= wholePoints) {
            held.append(std::move(points));
            return;
        }
        if (!thinned) {
            held.append(std::move(points));
            points = std::exchange(held, {});
            thinned.emplace(wholePoints / 4);
        }
        RoutePoints::sortByOrder(points);
        inOrder = thinned->add(points);
    };
    const qsizetype chunkPoints = std::clamp<qsizetype>(wholePoints / 16, 1, kMaxChunkPoints);
    const RoutePoints::ChunkedRead read = RoutePoints::readInChunks(route, chunkPoints, take, progress);

    RouteDetailContent content;
    content.unit = read.unit;
    if (read.error)
        content.failure = read.error->message;
    else if (!inOrder)
        content.failure = QStringLiteral("the route has more than %1 points, and those are shown only when they are "
                                         "stored in their order; this route's are not")
                              .arg(wholePoints);
    else if (thinned)
        content.setThinned(*thinned);
    else
        content.setWhole(std::move(held));
    return content;
}

void RouteDetailContent::setWhole(QList<DrawLine> sorted)
{
    RoutePoints::sortByOrder(sorted);
    points = std::move(sorted);
    pointCount = points.size();
    if (pointCount < 2)
        return;
    speeds = SpeedFigures::of(points);
    firstTime = points.first().Time;
    lastTime = points.last().Time;
    setTrack(RouteCoordinates::of(points));
    distanceMetres = track.distanceMetres;
    profile = SpeedProfile::of(points, track);
}

void RouteDetailContent::setThinned(const ThinnedRoute &route)
{
    pointCount = route.pointCount();
    speeds = route.speeds();
    firstTime = route.firstTime();
    lastTime = route.lastTime();
    setTrack(route.trackCoordinates());
    // The drawn track leaves points out; the distance is the route's own.
    distanceMetres = route.distanceMetres();
    profile = route.profile();
}

void RouteDetailContent::setTrack(const QList<CLLocationCoordinate2D> &coordinates)
{
    track = RouteTrack::of(coordinates);
    extent = extentOf(coordinates);
}
