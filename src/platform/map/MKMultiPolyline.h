#pragma once

#include "MKPolyline.h"

#include <QList>
#include <memory>
#include <vector>

// Several polylines drawn as one overlay with one renderer, in order.
class MKMultiPolyline : public MKOverlay
{
public:
    // Takes ownership of the polylines.
    explicit MKMultiPolyline(const QList<MKPolyline *> &polylines);

    QList<MKPolyline *> polylines() const;
    MKMapRect boundingMapRect() const override { return m_boundingMapRect; }

private:
    std::vector<std::unique_ptr<MKPolyline>> m_polylines;
    MKMapRect m_boundingMapRect = MKMapRectNull;
};
