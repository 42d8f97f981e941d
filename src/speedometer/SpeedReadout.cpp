#include "SpeedReadout.h"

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
    return kilometresPerHour ? QString::number(k) : QString::asprintf("%.0f", mph);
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
