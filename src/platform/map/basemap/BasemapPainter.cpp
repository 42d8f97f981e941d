/*
 * Paints in layers, each over the last: sea over the whole view, then land, coastlines and borders
 * under the viewport's rotation. Map points are first turned into unrotated view points, and the
 * painter's transform does the turning. Land goes into one path, clipped where a polygon reaches
 * out of the view, while lines are kept or left out a whole chunk at a time by their bounds.
 */
#include "BasemapPainter.h"

#include "Basemap.h"
#include "RingClipping.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MapViewport.h"

#include <QPainter>
#include <QPainterPath>

namespace {
struct Look
{
    QColor sea;
    QColor land;
    QColor coast;
    QColor border;
};

Look lookFor(int mapType)
{
    if (mapType == MKMapView::Satellite)
        return {QColor(22, 36, 54), QColor(48, 56, 50), QColor(255, 255, 255, 50), QColor(255, 255, 255, 70)};
    return {QColor(178, 206, 222), QColor(236, 232, 225), QColor(98, 138, 166, 150), QColor(130, 110, 140, 150)};
}

// Land is clipped a little outside the view, so that its cut edges never show.
constexpr double kClipMarginPoints = 4;

QPolygonF toView(const MapViewport &viewport, const QList<MKMapPoint> &points)
{
    QPolygonF polygon;
    polygon.reserve(points.size());
    for (const MKMapPoint &point : points)
        polygon.append(viewport.unrotatedPointForMapPoint(point));
    return polygon;
}

QPainterPath landPath(const MapViewport &viewport, const Basemap &basemap)
{
    // The margin is in view points and the scale is view points per map point, so dividing gives
    // map points: at a scale of 2^-12, 4 points become 16384. The negative inset below then grows
    // the rectangle by that much on each side.
    const double margin = kClipMarginPoints / viewport.scale();
    const MKMapRect clip = MKMapRectInset(viewport.visibleMapRect(), -margin, -margin);
    QPainterPath path;
    // Outer rings and holes go into the same path, so the even-odd rule cuts the holes out
    // whichever way their rings wind.
    path.setFillRule(Qt::OddEvenFill);
    for (const LandPolygon *polygon : basemap.landIn(clip, viewport.scale())) {
        // Two opposite corners of the bounds inside the clip put the whole box inside, so the
        // rings can be used as they are.
        const bool whollyInside = MKMapRectContainsPoint(clip, polygon->bounds.origin)
            && MKMapRectContainsPoint(clip, {polygon->bounds.maxX(), polygon->bounds.maxY()});
        for (const QList<MKMapPoint> &ring : polygon->rings) {
            const QList<MKMapPoint> part = whollyInside ? ring : RingClipping::clipped(ring, clip);
            // Clipping may leave nothing of a ring, and fewer than three points enclose no area.
            if (part.size() >= 3)
                path.addPolygon(toView(viewport, part));
        }
    }
    return path;
}

void strokeVisibleChunks(QPainter *painter, const MapViewport &viewport, const QList<LineChunk> &chunks)
{
    const MKMapRect visible = viewport.visibleMapRect();
    for (const LineChunk &chunk : chunks) {
        if (MKMapRectIntersectsRect(visible, chunk.bounds))
            painter->drawPolyline(toView(viewport, chunk.points));
    }
}
}

namespace BasemapPainter {

void paint(QPainter *painter, const MapViewport &viewport, const Basemap &basemap, int mapType)
{
    const Look look = lookFor(mapType);
    // Filled before the rotation is set: a turned rectangle would leave the view's corners bare.
    painter->fillRect(QRectF(QPointF(), viewport.size()), look.sea);
    painter->save();
    painter->setTransform(viewport.rotation(), true);
    // The land is filled without antialiasing, several times faster over a continent's edges;
    // the antialiased coastline drawn over its edge smooths it.
    painter->fillPath(landPath(viewport, basemap), look.land);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(look.coast, 1);
    // A cosmetic pen keeps its width whatever the painter's transform.
    pen.setCosmetic(true);
    painter->setPen(pen);
    strokeVisibleChunks(painter, viewport, basemap.coastlinesForScale(viewport.scale()));
    pen.setColor(look.border);
    painter->setPen(pen);
    strokeVisibleChunks(painter, viewport, basemap.bordersForScale(viewport.scale()));
    painter->restore();
}

}
