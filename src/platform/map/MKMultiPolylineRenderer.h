#pragma once

#include "MKMultiPolyline.h"
#include "MKOverlayPathRenderer.h"

// Strokes every polyline of a multi-polyline in the one colour and width.
class MKMultiPolylineRenderer : public MKOverlayPathRenderer
{
public:
    explicit MKMultiPolylineRenderer(MKMultiPolyline *multiPolyline)
        : MKOverlayPathRenderer(multiPolyline), m_multiPolyline(multiPolyline) {}

    MKMultiPolyline *multiPolyline() const { return m_multiPolyline; }
    void draw(QPainter *painter, const MapViewport &viewport) const override
    {
        const MKMapRect area = reach(viewport);
        if (!m_multiPolyline || !canStroke() || !MKMapRectIntersectsRect(area, m_multiPolyline->boundingMapRect()))
            return;
        applyPen(painter);
        for (const MKPolyline *polyline : m_multiPolyline->polylines())
            strokePolyline(painter, viewport, area, *polyline);
    }

private:
    MKMultiPolyline *m_multiPolyline;
};
