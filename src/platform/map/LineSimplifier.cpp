#include "LineSimplifier.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace LineSimplifier {

double distanceToSegment(MKMapPoint point, MKMapPoint start, MKMapPoint end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double lengthSquared = dx * dx + dy * dy;
    double along = 0;
    if (lengthSquared > 0)
        along = std::clamp(((point.x - start.x) * dx + (point.y - start.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(point.x - (start.x + along * dx), point.y - (start.y + along * dy));
}

// Iterative, with an explicit stack of stretches: a recording of a million points would overflow
// the call stack on a straight road.
QList<MKMapPoint> reduced(const QList<MKMapPoint> &points, double tolerance)
{
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(size_t(points.size()), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<qsizetype, qsizetype>> stretches{{0, points.size() - 1}};
    while (!stretches.empty()) {
        const auto [from, to] = stretches.back();
        stretches.pop_back();
        double farthest = tolerance;
        qsizetype farthestIndex = -1;
        for (qsizetype index = from + 1; index < to; ++index) {
            const double distance = distanceToSegment(points[index], points[from], points[to]);
            if (distance > farthest) {
                farthest = distance;
                farthestIndex = index;
            }
        }
        if (farthestIndex < 0)
            continue;
        keep[size_t(farthestIndex)] = true;
        stretches.emplace_back(from, farthestIndex);
        stretches.emplace_back(farthestIndex, to);
    }
    QList<MKMapPoint> kept;
    for (qsizetype index = 0; index < points.size(); ++index) {
        if (keep[size_t(index)])
            kept.append(points[index]);
    }
    return kept;
}

}
