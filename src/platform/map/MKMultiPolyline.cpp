/*
 * Gathers several polylines into a single overlay, uniting their bounding rectangles once, at
 * construction.
 */
#include "MKMultiPolyline.h"

MKMultiPolyline::MKMultiPolyline(const QList<MKPolyline *> &polylines)
{
    for (MKPolyline *polyline : polylines) {
        // A null entry is dropped, so polylines() can return fewer lines than were passed in.
        if (!polyline)
            continue;
        m_polylines.emplace_back(polyline);
        m_boundingMapRect = MKMapRectUnion(m_boundingMapRect, polyline->boundingMapRect());
    }
}

QList<MKPolyline *> MKMultiPolyline::polylines() const
{
    QList<MKPolyline *> list;
    list.reserve(qsizetype(m_polylines.size()));
    for (const auto &polyline : m_polylines)
        list.append(polyline.get());
    return list;
}
