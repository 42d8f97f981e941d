/*
 * Draws tiles in unrotated coordinates while the painter carries the map's rotation, so each
 * target stays an upright rectangle. It reads only what the loader has in memory and starts no
 * loading; where neither a tile nor a near ancestor is there, nothing is painted.
 */
#include "TilePainter.h"

#include "MapViewport.h"
#include "TileCoverage.h"
#include "TileLoader.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kMostLevelsOut = 4;

QRectF tileRect(const MapViewport &viewport, const TileKey &key)
{
    const double span = TileCoverage::tileSpan(key.z);
    QPointF topLeft = viewport.unrotatedPointForMapPoint({key.x * span, key.y * span});
    // The edge shared by tiles x and x + 1 is computed from the same (x + 1) * span, so both sides
    // round alike.
    QPointF bottomRight = viewport.unrotatedPointForMapPoint({(key.x + 1) * span, (key.y + 1) * span});
    // Unturned tiles meet on whole points, so no seam shows between them.
    if (viewport.camera().heading == 0) {
        topLeft = QPointF(std::round(topLeft.x()), std::round(topLeft.y()));
        bottomRight = QPointF(std::round(bottomRight.x()), std::round(bottomRight.y()));
    }
    return QRectF(topLeft, bottomRight);
}

// Draws the part of a loaded ancestor tile that covers `key`; false when none is loaded.
bool paintStandIn(QPainter *painter, const QRectF &target, const TileKey &key, const TileLoader &loader)
{
    TileKey ancestor = key;
    // Goes from the nearest level outwards, since that one has the most detail.
    for (int levelsOut = 1; levelsOut <= kMostLevelsOut && ancestor.z > 0; ++levelsOut) {
        ancestor = ancestor.parent();
        const QImage image = loader.tile(ancestor);
        if (image.isNull())
            continue;
        const double part = double(image.width()) / (1 << levelsOut);
        // For x = 13, y = 6 and two levels out, the ancestor is 3, 1. A 256-pixel image gives
        // parts of 64, so the source starts at (13 - 12) * 64 = 64 and (6 - 4) * 64 = 128.
        const QRectF source((key.x - (ancestor.x << levelsOut)) * part, (key.y - (ancestor.y << levelsOut)) * part,
                            part, part);
        painter->drawImage(target, image, source);
        return true;
    }
    return false;
}
}

namespace TilePainter {

void paint(QPainter *painter, const MapViewport &viewport, const QList<TileKey> &tiles, const TileLoader &loader)
{
    if (tiles.isEmpty())
        return;
    painter->save();
    painter->setTransform(viewport.rotation(), true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TileKey &key : tiles) {
        const QRectF target = tileRect(viewport, key);
        const QImage image = loader.tile(key);
        if (!image.isNull())
            painter->drawImage(target, image);
        else
            paintStandIn(painter, target, key, loader);
    }
    painter->restore();
}

}
