#pragma once

#include <cmath>

// How a receiver's figures become a horizontal accuracy in metres.
namespace HorizontalAccuracy {

// The user equivalent range error assumed for a consumer receiver. Horizontal dilution of
// precision times this range error is the usual estimate of the position error when the
// receiver reports no error of its own.
inline constexpr double kUserRangeErrorMeters = 5.0;

inline double fromHdop(double hdop)
{
    return hdop * kUserRangeErrorMeters;
}

inline double hdopFor(double accuracyMeters)
{
    return accuracyMeters / kUserRangeErrorMeters;
}

// The receiver's own one-sigma errors of latitude and longitude (NMEA GST), combined into the
// radius of the 2D error (distance root mean square).
inline double fromSigmas(double latitudeSigmaMeters, double longitudeSigmaMeters)
{
    return std::hypot(latitudeSigmaMeters, longitudeSigmaMeters);
}

} // namespace HorizontalAccuracy
