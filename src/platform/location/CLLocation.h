#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QDateTime>

// One location fix. Speed is in metres per second and course in degrees clockwise from true
// north; both are -1 when the source has none. Horizontal accuracy is the radius in metres of
// the circle the true position probably lies in; -1 when unknown.
class CLLocation
{
public:
    CLLocation() = default;
    // A bare position stamped now, without speed, course or accuracy (initWithLatitude:longitude:).
    CLLocation(double latitude, double longitude);
    CLLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy, double course, double speed,
               QDateTime timestamp);

    CLLocationCoordinate2D coordinate() const { return m_coordinate; }
    double horizontalAccuracy() const { return m_horizontalAccuracy; }
    double course() const { return m_course; }
    double speed() const { return m_speed; }
    // UTC.
    QDateTime timestamp() const { return m_timestamp; }

    // Geodesic distance in metres on the WGS84 ellipsoid.
    double distanceFromLocation(const CLLocation &other) const;

private:
    CLLocationCoordinate2D m_coordinate;
    double m_horizontalAccuracy = -1;
    double m_course = -1;
    double m_speed = -1;
    QDateTime m_timestamp;
};
