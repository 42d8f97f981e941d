#include "MKOverlayPathRenderer.h"

#include "MKPolyline.h"
#include "MapViewport.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

bool MKOverlayPathRenderer::canStroke() const
{
    return m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0;
}

void MKOverlayPathRenderer::applyPen(QPainter *painter) const
{
    painter->setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
}

MKMapRect MKOverlayPathRenderer::reach(const MapViewport &viewport) const
{
    const double margin = m_lineWidth / viewport.scale();
    return MKMapRectInset(viewport.visibleMapRect(), -margin, -margin);
}

void MKOverlayPathRenderer::strokePolyline(QPainter *painter, const MapViewport &viewport, const MKMapRect &reach,
                                           const MKPolyline &polyline) const
{
    if (polyline.pointCount() == 0 || !MKMapRectIntersectsRect(reach, polyline.boundingMapRect()))
        return;
    QPolygonF line;
    line.reserve(polyline.pointCount());
    for (const MKMapPoint &point : polyline.points())
        line.append(viewport.pointForMapPoint(point));
    if (line.size() == 1)
        painter->drawPoint(line.first());
    else
        painter->drawPolyline(line);
}
