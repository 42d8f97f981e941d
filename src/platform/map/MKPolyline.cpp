#include "MKPolyline.h"

MKPolyline *MKPolyline::polylineWithCoordinates(const CLLocationCoordinate2D *coordinates, qsizetype count)
{
    if (!coordinates || count < 0)
        count = 0;
    return new MKPolyline(QList<CLLocationCoordinate2D>(coordinates, coordinates + count));
}

MKPolyline::MKPolyline(QList<CLLocationCoordinate2D> coordinates) : m_coordinates(std::move(coordinates))
{
    m_points.reserve(m_coordinates.size());
    for (const CLLocationCoordinate2D &coordinate : m_coordinates) {
        const MKMapPoint point = MKMapPointForCoordinate(coordinate);
        m_points.append(point);
        m_boundingMapRect = MKMapRectUnion(m_boundingMapRect, MKMapRect{point, {0, 0}});
    }
}
