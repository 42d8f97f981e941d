#include "SpeedReadout.h"

#include <cstdio>

namespace SpeedReadout {

QString speedFigure(double metresPerSecond, bool kilometresPerHour)
{
    const double kmh = metresPerSecond * 3.6;
    long long k = static_cast<long long>(kmh);
    double mph = kmh / 1.6;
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
    const long long a = static_cast<long long>(horizontalAccuracy);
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
