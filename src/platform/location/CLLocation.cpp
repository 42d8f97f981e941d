/*
 * Builds location fixes and measures the distance between two of them. The distance comes from
 * shortGeodesicMetres when it gives one, otherwise from GeographicLib's inverse solution.
 */
#include "CLLocation.h"

#include "ShortGeodesic.h"
#include "platform/foundation/Clock.h"

#include <GeographicLib/Geodesic.hpp>

// Course and speed keep their default of -1, while accuracy is set to 0, not -1.
CLLocation::CLLocation(double latitude, double longitude)
    : m_coordinate{latitude, longitude}, m_horizontalAccuracy(0), m_timestamp(Clock::now().toUTC())
{
}

CLLocation::CLLocation(CLLocationCoordinate2D coordinate, double horizontalAccuracy, double course, double speed,
                       QDateTime timestamp)
    : m_coordinate(coordinate),
      m_horizontalAccuracy(horizontalAccuracy),
      m_course(course),
      m_speed(speed),
      m_timestamp(std::move(timestamp))
{
}

double CLLocation::distanceFromLocation(const CLLocation &other) const
{
    // Tests that a value is present, so a distance of 0 also returns here.
    if (const std::optional<double> shortStep = shortGeodesicMetres(m_coordinate, other.m_coordinate))
        return *shortStep;
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(m_coordinate.latitude, m_coordinate.longitude,
                                             other.m_coordinate.latitude, other.m_coordinate.longitude, metres);
    return metres;
}
