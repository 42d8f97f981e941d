/*
 * Builds a line point by point through one append step, which keeps the coordinates, their map
 * points and the bounding rectangle in agreement.
 */
#include "MKPolyline.h"

MKPolyline *MKPolyline::polylineWithCoordinates(const CLLocationCoordinate2D *coordinates, qsizetype count)
{
    // A null pointer forces the count to 0, so the range built below is empty and the line has no
    // points.
    if (!coordinates || count < 0)
        count = 0;
    return new MKPolyline(QList<CLLocationCoordinate2D>(coordinates, coordinates + count));
}

MKPolyline::MKPolyline(QList<CLLocationCoordinate2D> coordinates)
{
    m_coordinates.reserve(coordinates.size());
    m_points.reserve(coordinates.size());
    for (const CLLocationCoordinate2D &coordinate : coordinates)
        appendCoordinate(coordinate);
}

void MKPolyline::appendCoordinate(CLLocationCoordinate2D coordinate)
{
    const MKMapPoint point = MKMapPointForCoordinate(coordinate);
    m_coordinates.append(coordinate);
    m_points.append(point);
    m_boundingMapRect = MKMapRectUnion(m_boundingMapRect, MKMapRect{point, {0, 0}});
}
