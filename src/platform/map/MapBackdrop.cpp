/*
 * Paints a flat ground in the map type's colour and lays a grid over it. The grid spacing is a
 * tile span picked from the viewport's scale, and the lines sit at multiples of that span in map
 * coordinates, so they move with the map. They are computed unrotated and turned together by the
 * painter.
 */
#include "MapBackdrop.h"

#include "MKMapView.h"
#include "MapViewport.h"
#include "TileCoverage.h"

#include <QPainter>

#include <cmath>

namespace {
struct Look
{
    QColor ground;
    QColor grid;
};

Look lookFor(int mapType)
{
    if (mapType == MKMapView::Satellite)
        return {QColor(38, 46, 54), QColor(255, 255, 255, 22)};
    return {QColor(236, 232, 225), QColor(29, 25, 55, 24)};
}

// Grid lines two zoom levels below the tile level: about one every 64 view points.
constexpr int kGridLevelsBelowTiles = 2;
constexpr int kDeepestGridLevel = 28;
constexpr int kMostGridLines = 400;
}

namespace MapBackdrop {

void paint(QPainter *painter, const MapViewport &viewport, int mapType)
{
    const Look look = lookFor(mapType);
    painter->fillRect(QRectF(QPointF(), viewport.size()), look.ground);

    // Tile level 10 gives grid level 12; level 27 would give 29 and is held at 28.
    const int level = std::min(TileCoverage::zoomLevel(viewport.scale(), kDeepestGridLevel) + kGridLevelsBelowTiles,
                               kDeepestGridLevel);
    const double span = TileCoverage::tileSpan(level);
    const MKMapRect visible = viewport.visibleMapRect();
    // Width plus height over the span estimates the lines in both directions: 10 spans by 22 gives
    // 32. Above the limit the ground stays bare.
    if ((visible.size.width + visible.size.height) / span > kMostGridLines)
        return;

    // All lines in one call: the raster engine sets up its pen once, not once per line.
    QList<QLineF> lines;
    const QPointF topLeft = viewport.unrotatedPointForMapPoint(visible.origin);
    const QPointF bottomRight = viewport.unrotatedPointForMapPoint({visible.maxX(), visible.maxY()});
    // Starts at the first multiple of the span inside the view: from 250 with a span of 100, at
    // 300.
    for (double x = std::ceil(visible.minX() / span) * span; x <= visible.maxX(); x += span) {
        const double at = viewport.unrotatedPointForMapPoint({x, 0}).x();
        lines.append(QLineF(at, topLeft.y(), at, bottomRight.y()));
    }
    for (double y = std::ceil(visible.minY() / span) * span; y <= visible.maxY(); y += span) {
        const double at = viewport.unrotatedPointForMapPoint({0, y}).y();
        lines.append(QLineF(topLeft.x(), at, bottomRight.x(), at));
    }
    painter->save();
    painter->setTransform(viewport.rotation(), true);
    painter->setPen(QPen(look.grid, 1));
    painter->drawLines(lines);
    painter->restore();
}

}
