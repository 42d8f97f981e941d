/*
 * Derives a camera from an eye position and the coordinate it looks at, using the right triangle
 * of ground distance and altitude.
 */
#include "MKMapCamera.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

MKMapCamera MKMapCamera::cameraLookingAtCenterCoordinate(CLLocationCoordinate2D centerCoordinate,
                                                         CLLocationCoordinate2D eyeCoordinate, double eyeAltitude)
{
    double groundDistance = 0;
    double azimuthAtEye = 0;
    double azimuthAtCenter = 0;
    GeographicLib::Geodesic::WGS84().Inverse(eyeCoordinate.latitude, eyeCoordinate.longitude,
                                             centerCoordinate.latitude, centerCoordinate.longitude, groundDistance,
                                             azimuthAtEye, azimuthAtCenter);
    const double altitude = std::max(eyeAltitude, 0.0);

    MKMapCamera camera;
    camera.centerCoordinate = centerCoordinate;
    // Inverse() gives azimuths from -180 to 180, so -90 becomes 270.
    camera.heading = groundDistance > 0 ? std::fmod(azimuthAtEye + 360.0, 360.0) : 0.0;
    // Equal ground distance and altitude give 45 degrees; an altitude of zero gives 90, with no
    // division to fail.
    camera.pitch = std::atan2(groundDistance, altitude) * 180.0 / std::numbers::pi;
    camera.centerCoordinateDistance = std::hypot(groundDistance, altitude);
    return camera;
}
