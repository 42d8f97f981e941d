/*
 * Presents its one polyline to the stroking base class as a list of one, or as an empty list when
 * the polyline is null.
 */
#pragma once

#include "MKOverlayPathRenderer.h"
#include "MKPolyline.h"

// Strokes one polyline.
class MKPolylineRenderer : public MKOverlayPathRenderer
{
public:
    explicit MKPolylineRenderer(MKPolyline *polyline) : MKOverlayPathRenderer(polyline), m_polyline(polyline) {}

    MKPolyline *polyline() const { return m_polyline; }
    QList<const MKPolyline *> polylines() const override
    {
        return m_polyline ? QList<const MKPolyline *>{m_polyline} : QList<const MKPolyline *>();
    }

private:
    MKPolyline *m_polyline;
};
