#include "SpeedReadout.h"

#include "platform/location/SpeedUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The largest figure a 64-bit integer holds, rounded down. Casting a larger double to an integer
// is undefined, and in practice gives the most negative integer.
constexpr double kLargestFigure = 9.2e18;

double bounded(double value)
{
    return std::isnan(value) ? -1 : std::clamp(value, -kLargestFigure, kLargestFigure);
}
}

namespace SpeedReadout {

QString speedFigure(double metresPerSecond, bool kilometresPerHour)
{
    // A speed that is not finite is no speed at all, like a negative one.
    const double kmh = std::isfinite(metresPerSecond) ? bounded(SpeedUnits::kilometresPerHour(metresPerSecond)) : -1;
    long long k = static_cast<long long>(kmh);
    double mph = kmh / SpeedUnits::KilometresPerMile;
    if (k >= -300 && k <= 0) {
        k = 0;
        mph = 0;
    }
    if (kilometresPerHour)
        return QString::number(k);
    // The C library rounds an exact half to the even neighbour (22.5 gives 22); Qt's own
    // formatting would round it up.
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.0f", mph);
    return QString::fromLatin1(figure);
}

QString accuracyImageName(double horizontalAccuracy)
{
    const long long a = static_cast<long long>(bounded(horizontalAccuracy));
    if (a >= 21 && a <= 45)
        return QStringLiteral("ic_gps_middle");
    if (a >= 46 && a <= 5500)
        return QStringLiteral("ic_gpsLow");
    return QStringLiteral("ic_gpsFull");
}

QString distanceText(double metres)
{
    return QString::asprintf("%.2f km", metres / 1000);
}

}
