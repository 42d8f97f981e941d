#pragma once

#include "MKMapRect.h"
#include "MapViewport.h"
#include "TileKey.h"
#include "TileSource.h"

#include <QList>

// Which tiles draw a view: the zoom level whose 256-pixel tiles come closest to the view's scale,
// and the tiles of that level over a map rectangle.
namespace TileCoverage {
inline constexpr int kTileSizePoints = 256;

// `scale` is view points per map point.
int zoomLevel(double scale, int maxZoom);
// The span of one tile of zoom level `z`, in map points.
double tileSpan(int z);
// The tiles of level `z` over `rect`, nearest to `center` first.
QList<TileKey> tilesCovering(const MKMapRect &rect, int z, const QString &layer, MKMapPoint center);
// The tiles of `layer` that draw `viewport`, nearest to its centre first; none without a server.
QList<TileKey> tilesForViewport(const MapViewport &viewport, const TileLayer &layer);
}
