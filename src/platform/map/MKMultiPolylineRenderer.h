/*
 * Feeds the lines of a multi-polyline to the stroking base class, which asks for them through
 * polylines() whenever a frame is wanted.
 */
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
    QList<const MKPolyline *> polylines() const override
    {
        // Copied pointer by pointer, because a list of mutable pointers does not convert to a list
        // of const ones.
        QList<const MKPolyline *> list;
        if (m_multiPolyline) {
            for (const MKPolyline *polyline : m_multiPolyline->polylines())
                list.append(polyline);
        }
        return list;
    }

private:
    MKMultiPolyline *m_multiPolyline;
};
