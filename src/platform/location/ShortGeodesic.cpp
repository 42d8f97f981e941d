/*
 * Converts the differences in latitude and longitude into metres north and east, using the
 * ellipsoid's two radii of curvature at the mean latitude, and joins them as the sides of a right
 * triangle. Latitudes are checked first; the length can be checked only once it is computed.
 */
#include "ShortGeodesic.h"

#include <cmath>

namespace {
constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);
constexpr double kRadiansPerDegree = M_PI / 180;
// Beyond these the neglected third-order terms reach a tenth of a micrometre.
constexpr double kLongestMetres = 50;
constexpr double kHighestLatitude = 85;
}

std::optional<double> shortGeodesicMetres(const CLLocationCoordinate2D &from, const CLLocationCoordinate2D &to)
{
    // The negated <= also turns away a NaN latitude, which fails every ordered comparison.
    if (!(std::abs(from.latitude) <= kHighestLatitude && std::abs(to.latitude) <= kHighestLatitude))
        return std::nullopt;
    const double meanLatitude = (from.latitude + to.latitude) / 2 * kRadiansPerDegree;
    const double sine = std::sin(meanLatitude);
    const double w2 = 1 - kEccentricitySquared * sine * sine;
    const double w = std::sqrt(w2);
    const double primeVertical = kSemiMajorAxis / w;
    const double meridional = kSemiMajorAxis * (1 - kEccentricitySquared) / (w2 * w);
    const double north = meridional * (to.latitude - from.latitude) * kRadiansPerDegree;
    // The shorter way round: a step across the antimeridian is a short step.
    const double east = primeVertical * std::cos(meanLatitude)
                        * std::remainder(to.longitude - from.longitude, 360.0) * kRadiansPerDegree;
    const double metres = std::hypot(north, east);
    // A NaN longitude ends up here as NaN metres and gives nullopt too.
    if (!(metres < kLongestMetres))
        return std::nullopt;
    return metres;
}
