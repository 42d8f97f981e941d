#pragma once

#include "MKOverlay.h"
#include "platform/location/CLLocationCoordinate2D.h"

#include <QList>

// A line through coordinates, in order. Its map points are computed once, when a point joins it.
class MKPolyline : public MKOverlay
{
public:
    // A new polyline over `count` coordinates; the caller owns it until it hands it to a map view
    // or a multi-polyline.
    static MKPolyline *polylineWithCoordinates(const CLLocationCoordinate2D *coordinates, qsizetype count);

    // Adds a point at the end. A line the map shows grows through MKMapView::extendPolyline,
    // which also repaints it.
    void appendCoordinate(CLLocationCoordinate2D coordinate);

    const QList<CLLocationCoordinate2D> &coordinates() const { return m_coordinates; }
    qsizetype pointCount() const { return m_points.size(); }
    const QList<MKMapPoint> &points() const { return m_points; }
    MKMapRect boundingMapRect() const override { return m_boundingMapRect; }

private:
    explicit MKPolyline(QList<CLLocationCoordinate2D> coordinates);

    QList<CLLocationCoordinate2D> m_coordinates;
    QList<MKMapPoint> m_points;
    MKMapRect m_boundingMapRect = MKMapRectNull;
};
