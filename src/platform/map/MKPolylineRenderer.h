#pragma once

#include "MKOverlayPathRenderer.h"
#include "MKPolyline.h"

#include <QPainter>

// Strokes one polyline.
class MKPolylineRenderer : public MKOverlayPathRenderer
{
public:
    explicit MKPolylineRenderer(MKPolyline *polyline) : MKOverlayPathRenderer(polyline), m_polyline(polyline) {}

    MKPolyline *polyline() const { return m_polyline; }
    void draw(QPainter *painter, const MapViewport &viewport) const override
    {
        const MKMapRect area = reach(viewport);
        if (!m_polyline || !canStroke() || !MKMapRectIntersectsRect(area, m_polyline->boundingMapRect()))
            return;
        applyPen(painter);
        strokePolyline(painter, viewport, area, *m_polyline);
    }

private:
    MKPolyline *m_polyline;
};
