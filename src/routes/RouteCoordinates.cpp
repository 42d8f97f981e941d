/*
 * Collects the positions that were read; skipped points shorten the result, so its indexes need
 * not match the input's.
 */
#include "RouteCoordinates.h"

namespace RouteCoordinates {

QList<CLLocationCoordinate2D> of(const QList<DrawLine> &points)
{
    QList<CLLocationCoordinate2D> coordinates;
    coordinates.reserve(points.size());
    for (const DrawLine &point : points) {
        if (point.position)
            coordinates.append(*point.position);
    }
    return coordinates;
}

}
