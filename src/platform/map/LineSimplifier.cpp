#include "LineSimplifier.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace LineSimplifier {

namespace {
double squaredDistanceToSegment(MKMapPoint point, MKMapPoint start, MKMapPoint end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double lengthSquared = dx * dx + dy * dy;
    double along = 0;
    if (lengthSquared > 0)
        along = std::clamp(((point.x - start.x) * dx + (point.y - start.y) * dy) / lengthSquared, 0.0, 1.0);
    const double offX = point.x - (start.x + along * dx);
    const double offY = point.y - (start.y + along * dy);
    return offX * offX + offY * offY;
}
}

double distanceToSegment(MKMapPoint point, MKMapPoint start, MKMapPoint end)
{
    return std::sqrt(squaredDistanceToSegment(point, start, end));
}

namespace {
// Douglas-Peucker costs the stretch's length for every point it keeps, so a stretch that keeps
// its points one at a time from one end (a zigzag about a straight chord, a track that doubles
// back) costs its length squared. Reducing blocks of this many points on their own bounds that
// at the block's length per point; the blocks' ends are kept, one extra point per block.
constexpr qsizetype kBlockPoints = 256;

// Marks in `keep` the points of [first, last] that the reduction keeps, ends included. Iterative,
// with an explicit stack of stretches: no recursion depth to run out of.
void reduceStretch(const QList<MKMapPoint> &points, qsizetype first, qsizetype last, double tolerance,
                   std::vector<bool> &keep)
{
    keep[size_t(first)] = keep[size_t(last)] = true;
    std::vector<std::pair<qsizetype, qsizetype>> stretches{{first, last}};
    while (!stretches.empty()) {
        const auto [from, to] = stretches.back();
        stretches.pop_back();
        double farthest = tolerance * tolerance;
        qsizetype farthestIndex = -1;
        for (qsizetype index = from + 1; index < to; ++index) {
            const double distance = squaredDistanceToSegment(points[index], points[from], points[to]);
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
}
}

QList<MKMapPoint> reduced(const QList<MKMapPoint> &points, double tolerance)
{
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(size_t(points.size()), false);
    for (qsizetype first = 0; first + 1 < points.size(); first += kBlockPoints)
        reduceStretch(points, first, std::min(first + kBlockPoints, points.size() - 1), tolerance, keep);
    // Sized at once: grown point by point, a long line's list would be copied at each growth.
    QList<MKMapPoint> kept;
    kept.reserve(std::count(keep.cbegin(), keep.cend(), true));
    for (qsizetype index = 0; index < points.size(); ++index) {
        if (keep[size_t(index)])
            kept.append(points[index]);
    }
    return kept;
}

}
