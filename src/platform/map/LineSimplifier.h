#pragma once

#include "MKMapPoint.h"

#include <QList>

// Douglas-Peucker reduction of a line of map points: keeps the first and last point and, within
// each stretch, the point farthest from the chord whenever it lies more than `tolerance` map
// points from it. Every dropped point therefore lies within `tolerance` of the kept line (and so
// does every segment between dropped points, as the distance to a chord is convex along a
// segment), which is what lets a long track be drawn with far fewer points and look the same.
namespace LineSimplifier {

QList<MKMapPoint> reduced(const QList<MKMapPoint> &points, double tolerance);

// The distance from `point` to the segment from `start` to `end`, in map points.
double distanceToSegment(MKMapPoint point, MKMapPoint start, MKMapPoint end);

}
