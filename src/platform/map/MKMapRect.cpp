/*
 * Builds, joins and tests map rectangles. An infinite origin marks the null rectangle; a finite
 * origin with zero size is a real rectangle holding one point, which is how MKMapRectBounding()
 * feeds points to the union.
 */
#include "MKMapRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

const MKMapRect MKMapRectNull = {{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                                 {0, 0}};

MKMapRect MKMapRectMake(double x, double y, double width, double height)
{
    return {{x, y}, {width, height}};
}

bool MKMapRectIsNull(const MKMapRect &rect)
{
    return std::isinf(rect.origin.x) || std::isinf(rect.origin.y);
}

MKMapRect MKMapRectBounding(const QList<MKMapPoint> &points)
{
    MKMapRect bounds = MKMapRectNull;
    for (const MKMapPoint &point : points)
        bounds = MKMapRectUnion(bounds, MKMapRect{point, {0, 0}});
    return bounds;
}

MKMapRect MKMapRectUnion(const MKMapRect &a, const MKMapRect &b)
{
    // Null is handled apart because its infinite origin would otherwise make the union infinitely
    // large.
    if (MKMapRectIsNull(a))
        return b;
    if (MKMapRectIsNull(b))
        return a;
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    return MKMapRectMake(minX, minY, std::max(a.maxX(), b.maxX()) - minX, std::max(a.maxY(), b.maxY()) - minY);
}

bool MKMapRectContainsPoint(const MKMapRect &rect, MKMapPoint point)
{
    // Edges count as inside, so a rectangle of zero size contains its own origin.
    return !MKMapRectIsNull(rect) && point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY()
        && point.y <= rect.maxY();
}

bool MKMapRectIntersectsRect(const MKMapRect &a, const MKMapRect &b)
{
    // Rectangles that only touch along an edge intersect.
    return !MKMapRectIsNull(a) && !MKMapRectIsNull(b) && a.minX() <= b.maxX() && b.minX() <= a.maxX()
        && a.minY() <= b.maxY() && b.minY() <= a.maxY();
}

MKMapRect MKMapRectInset(const MKMapRect &rect, double dx, double dy)
{
    if (MKMapRectIsNull(rect))
        return rect;
    // A width of 10 inset by 2 starts 2 further in and becomes 6.
    return MKMapRectMake(rect.minX() + dx, rect.minY() + dy, rect.size.width - 2 * dx, rect.size.height - 2 * dy);
}
