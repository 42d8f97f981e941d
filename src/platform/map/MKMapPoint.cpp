/*
 * Converts coordinates to points on the square Web-Mercator world and back, and gives the map's
 * scale at a latitude. Latitudes are clamped on the way in, but longitudes are not wrapped.
 */
#include "MKMapPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The sphere the Web-Mercator projection wraps the WGS84 equator onto.
constexpr double kEquatorialCircumferenceMeters = 40075016.685578488;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}
}

MKMapPoint MKMapPointForCoordinate(CLLocationCoordinate2D coordinate)
{
    const double latitude = radians(std::clamp(coordinate.latitude, -kMKMaximumMercatorLatitude,
                                               kMKMaximumMercatorLatitude));
    const double x = (coordinate.longitude + 180.0) / 360.0;
    // The equator gives log(1) = 0 and so 0.5, the middle of the world; the clamp keeps the
    // logarithm finite near the poles.
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + latitude / 2)) / (2 * std::numbers::pi);
    return {x * kMKMapSizeWorld, y * kMKMapSizeWorld};
}

CLLocationCoordinate2D MKCoordinateForMapPoint(MKMapPoint point)
{
    const double longitude = point.x / kMKMapSizeWorld * 360.0 - 180.0;
    const double latitude = degrees(std::atan(std::sinh(std::numbers::pi * (1 - 2 * point.y / kMKMapSizeWorld))));
    return {latitude, longitude};
}

double MKMapPointsPerMeterAtLatitude(double latitude)
{
    const double clamped = std::clamp(latitude, -kMKMaximumMercatorLatitude, kMKMaximumMercatorLatitude);
    // At 60 degrees the cosine is 0.5, so a metre spans twice the map points it does at the
    // equator.
    return kMKMapSizeWorld / (kEquatorialCircumferenceMeters * std::cos(radians(clamped)));
}
