/*
 * Chooses a zoom level from the view's scale, then lists that level's tiles over the visible
 * rectangle. Sorting by distance puts the middle of the view first for a caller that takes the
 * tiles in turn.
 */
#include "TileCoverage.h"

#include <algorithm>
#include <cmath>

namespace TileCoverage {

int zoomLevel(double scale, int maxZoom)
{
    // A tile of level z spans 2^(28 - z) map points and shows best at 256 view points.
    const double level = std::log2(scale * kMKMapSizeWorld / kTileSizePoints);
    // A scale of zero gives minus infinity and so level 0. Infinities must not reach lround(),
    // whose result for them is unspecified.
    if (!std::isfinite(level))
        return level > 0 ? maxZoom : 0;
    // Level 12.4 rounds to 12, whose tiles are then drawn about 1.32 times their size.
    return std::clamp(int(std::lround(level)), 0, maxZoom);
}

double tileSpan(int z)
{
    return kMKMapSizeWorld / double(1 << z);
}

QList<TileKey> tilesCovering(const MKMapRect &rect, int z, const QString &layer, MKMapPoint center)
{
    if (MKMapRectIsNull(rect))
        return {};
    const double span = tileSpan(z);
    const int last = (1 << z) - 1;
    // At level 2 the indexes run from 0 to 3; the world's right edge divides to 4 and is clamped
    // to 3.
    const auto column = [&](double x) { return std::clamp(int(std::floor(x / span)), 0, last); };
    const int x0 = column(rect.minX()), x1 = column(rect.maxX());
    const int y0 = column(rect.minY()), y1 = column(rect.maxY());

    QList<TileKey> tiles;
    tiles.reserve((x1 - x0 + 1) * (y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            tiles.append({layer, z, x, y});
    }
    // Measured from each tile's middle, hence the added half.
    const auto distance = [&](const TileKey &key) {
        return std::hypot((key.x + 0.5) * span - center.x, (key.y + 0.5) * span - center.y);
    };
    std::sort(tiles.begin(), tiles.end(),
              [&](const TileKey &a, const TileKey &b) { return distance(a) < distance(b); });
    return tiles;
}

QList<TileKey> tilesForViewport(const MapViewport &viewport, const TileLayer &layer)
{
    if (layer.urlTemplate.isEmpty() || viewport.size().isEmpty())
        return {};
    const int z = zoomLevel(viewport.scale(), layer.maxZoom);
    return tilesCovering(viewport.visibleMapRect(), z, layer.id(), viewport.center());
}

}
