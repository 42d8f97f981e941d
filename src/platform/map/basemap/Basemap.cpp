#include "Basemap.h"

#include "platform/map/LineSimplifier.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// One view point at the level's largest scale: the fill's edge is antialiased and the coastline is drawn over it.
double toleranceForLevel(int level)
{
    return 1.0 / std::exp2(level);
}

// `polygon` with each ring reduced; rings that shrink below a triangle or fit within the
// tolerance are dropped, and so is a polygon that loses its outer ring.
std::optional<LandPolygon> reduced(const LandPolygon &polygon, double tolerance)
{
    if (polygon.bounds.size.width < tolerance && polygon.bounds.size.height < tolerance)
        return std::nullopt;
    LandPolygon result{{}, polygon.bounds};
    for (const QList<MKMapPoint> &ring : polygon.rings) {
        QList<MKMapPoint> points = LineSimplifier::reduced(ring, tolerance);
        if (points.size() >= 4)
            result.rings.append(std::move(points));
        else if (result.rings.isEmpty())
            return std::nullopt;
    }
    return result;
}

QList<QList<MKMapPoint>> reducedLines(const QList<QList<MKMapPoint>> &lines, double tolerance)
{
    QList<QList<MKMapPoint>> result;
    for (const QList<MKMapPoint> &line : lines) {
        const MKMapRect bounds = MKMapRectBounding(line);
        if (bounds.size.width >= tolerance || bounds.size.height >= tolerance)
            result.append(LineSimplifier::reduced(line, tolerance));
    }
    return result;
}

QList<LandPolygon> reducedLand(const QList<LandPolygon> &land, double tolerance)
{
    QList<LandPolygon> result;
    for (const LandPolygon &polygon : land) {
        if (std::optional<LandPolygon> kept = reduced(polygon, tolerance))
            result.append(std::move(*kept));
    }
    return result;
}

// Even-odd crossing test of one ring, the ray running east from `point`.
bool crossingsAreOdd(const QList<MKMapPoint> &ring, MKMapPoint point)
{
    bool odd = false;
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const MKMapPoint &a = ring[i], &b = ring[j];
        if ((a.y > point.y) != (b.y > point.y)
            && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            odd = !odd;
    }
    return odd;
}
}

Basemap::Basemap(QList<LandPolygon> land, const QList<QList<MKMapPoint>> &coasts,
                 const QList<QList<MKMapPoint>> &borders)
{
    for (LandPolygon &polygon : land) {
        polygon.bounds = MKMapRectNull;
        for (const QList<MKMapPoint> &ring : polygon.rings)
            polygon.bounds = MKMapRectUnion(polygon.bounds, MKMapRectBounding(ring));
    }
    m_land.push_back(std::move(land));
    QList<QList<MKMapPoint>> coastLevel = coasts, borderLevel = borders;
    m_coastlines.push_back(LinePyramid::build(coastLevel, false));
    m_borders.push_back(LinePyramid::build(borderLevel, false));
    // Each level is reduced from the finer one before it, so it costs what that one's points cost.
    for (int level = kFinestLandLevel; level >= kCoarsestLandLevel; level -= kLandLevelStep) {
        const double tolerance = toleranceForLevel(level);
        m_land.push_back(reducedLand(m_land.back(), tolerance));
        coastLevel = reducedLines(coastLevel, tolerance);
        borderLevel = reducedLines(borderLevel, tolerance);
        m_coastlines.push_back(LinePyramid::build(coastLevel, false));
        m_borders.push_back(LinePyramid::build(borderLevel, false));
    }
}

size_t Basemap::levelIndexForScale(double scale)
{
    if (!(scale > 0) || scale > std::exp2(kFinestLandLevel))
        return 0;
    const int level = std::max(int(std::ceil(std::log2(scale))), kCoarsestLandLevel);
    // Levels step by two: a scale between two of them takes the finer.
    return size_t(1 + (kFinestLandLevel - level) / kLandLevelStep);
}

const QList<LineChunk> &Basemap::coastlinesForScale(double scale) const
{
    return m_coastlines[levelIndexForScale(scale)]->chunksForScale(scale);
}

const QList<LineChunk> &Basemap::bordersForScale(double scale) const
{
    return m_borders[levelIndexForScale(scale)]->chunksForScale(scale);
}

QList<const LandPolygon *> Basemap::landIn(const MKMapRect &rect, double scale) const
{
    QList<const LandPolygon *> found;
    for (const LandPolygon &polygon : m_land[levelIndexForScale(scale)]) {
        if (MKMapRectIntersectsRect(rect, polygon.bounds))
            found.append(&polygon);
    }
    return found;
}

bool Basemap::isLand(MKMapPoint point) const
{
    for (const LandPolygon &polygon : m_land.front()) {
        if (!MKMapRectContainsPoint(polygon.bounds, point))
            continue;
        bool inside = false;
        for (const QList<MKMapPoint> &ring : polygon.rings)
            inside ^= crossingsAreOdd(ring, point);
        if (inside)
            return true;
    }
    return false;
}
