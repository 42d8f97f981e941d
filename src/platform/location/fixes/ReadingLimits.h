#pragma once

#include <QDateTime>
#include <cmath>

// What a civilian receiver can report. A figure outside these limits is corrupt input, not a
// reading: it would show as a nonsense speed or place a fix before satellite time began.
namespace ReadingLimits {

inline constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
// Receivers sold to civilians stop reporting above 1 000 knots (the export limit).
inline constexpr double kMaxSpeedMetresPerSecond = 1000 * kMetresPerSecondPerKnot;

// The start of GPS time, 1980-01-06 00:00 UTC: no receiver reports a fix before it.
inline QDateTime gpsTimeStart()
{
    return QDateTime(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC);
}

// The speed in metres per second, or -1 (unknown) when it is negative, not finite or above the limit.
inline double speedOrUnknown(double metresPerSecond)
{
    return std::isfinite(metresPerSecond) && metresPerSecond >= 0 && metresPerSecond <= kMaxSpeedMetresPerSecond
               ? metresPerSecond
               : -1;
}

// Whether a fix can carry this time: a valid moment from the start of GPS time on.
inline bool isFixTime(const QDateTime &time)
{
    return time.isValid() && time >= gpsTimeStart();
}

} // namespace ReadingLimits
