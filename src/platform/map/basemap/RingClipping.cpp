#include "RingClipping.h"

namespace {
// One edge of the rectangle: which side is in, and where a segment crosses the edge's line.
struct Edge
{
    int axis;      // 0: a vertical edge at x == at; 1: a horizontal edge at y == at
    double at;
    bool keepBelow; // whether the inside has the smaller coordinate

    double coordinate(MKMapPoint point) const { return axis == 0 ? point.x : point.y; }
    bool isInside(MKMapPoint point) const { return keepBelow ? coordinate(point) <= at : coordinate(point) >= at; }
    MKMapPoint crossing(MKMapPoint from, MKMapPoint to) const
    {
        const double t = (at - coordinate(from)) / (coordinate(to) - coordinate(from));
        return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    }
};

QList<MKMapPoint> clippedToEdge(const QList<MKMapPoint> &ring, const Edge &edge)
{
    QList<MKMapPoint> result;
    if (ring.isEmpty())
        return result;
    result.reserve(ring.size());
    MKMapPoint previous = ring.last();
    for (const MKMapPoint &point : ring) {
        const bool pointInside = edge.isInside(point);
        if (pointInside != edge.isInside(previous))
            result.append(edge.crossing(previous, point));
        if (pointInside)
            result.append(point);
        previous = point;
    }
    return result;
}
}

namespace RingClipping {

QList<MKMapPoint> clipped(const QList<MKMapPoint> &ring, const MKMapRect &rect)
{
    const Edge edges[] = {{0, rect.minX(), false}, {0, rect.maxX(), true}, {1, rect.minY(), false},
                          {1, rect.maxY(), true}};
    QList<MKMapPoint> result = ring;
    for (const Edge &edge : edges)
        result = clippedToEdge(result, edge);
    return result;
}

}
