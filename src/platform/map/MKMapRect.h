#pragma once

#include "MKMapPoint.h"

#include <QList>

// An axis-aligned rectangle of the Web-Mercator world map, in map points.
struct MKMapRect
{
    MKMapPoint origin;
    MKMapSize size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    MKMapPoint midpoint() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }

    friend bool operator==(const MKMapRect &, const MKMapRect &) = default;
};

// The empty rectangle that a union starts from: it contains nothing, and the union of it with
// any rectangle is that rectangle.
extern const MKMapRect MKMapRectNull;

MKMapRect MKMapRectMake(double x, double y, double width, double height);
bool MKMapRectIsNull(const MKMapRect &rect);
MKMapRect MKMapRectUnion(const MKMapRect &a, const MKMapRect &b);
// The smallest rectangle holding every point; the null rectangle for none.
MKMapRect MKMapRectBounding(const QList<MKMapPoint> &points);
bool MKMapRectContainsPoint(const MKMapRect &rect, MKMapPoint point);
bool MKMapRectIntersectsRect(const MKMapRect &a, const MKMapRect &b);
// `rect` shrunk by `dx` and `dy` on each side (negative values grow it).
MKMapRect MKMapRectInset(const MKMapRect &rect, double dx, double dy);
