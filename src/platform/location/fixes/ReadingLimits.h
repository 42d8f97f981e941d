#pragma once

#include "platform/location/SpeedUnits.h"

#include <QDateTime>
#include <cmath>

// What a civilian receiver can report. A figure outside these limits is corrupt input, not a
// reading: it would show as a nonsense speed or place a fix before satellite time began.
namespace ReadingLimits {

// Receivers sold to civilians stop reporting above 1 000 knots (the export limit).
inline constexpr double kMaxSpeedMetresPerSecond = 1000 * SpeedUnits::MetresPerSecondPerKnot;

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

// A fix time further ahead of the machine's own clock than this is a receiver's bad date (a
// week-number rollover, a corrupt date field), not the present: taken as the time, it would
// carry the replay's clock decades ahead. A day leaves room for a machine clock that is off.
inline constexpr qint64 kMaxSecondsAheadOfMachineClock = 24 * 3600;

// Whether a fix can carry this time: a valid moment from the start of GPS time on, and not more
// than a day after the machine's real clock (never the replay's simulated one, which follows the
// fixes themselves).
inline bool isFixTime(const QDateTime &time)
{
    return time.isValid() && time >= gpsTimeStart() &&
           time <= QDateTime::currentDateTimeUtc().addSecs(kMaxSecondsAheadOfMachineClock);
}

// A live receiver's fix is the present, whatever date the receiver puts on it (a bad date from a
// week-number rollover keeps a good position and speed): a reported time that is not a fix
// time gives way to the machine's clock on arrival. A recorded fix has only its own time.
inline QDateTime liveFixTime(const QDateTime &reported)
{
    return isFixTime(reported) ? reported : QDateTime::currentDateTimeUtc();
}

} // namespace ReadingLimits
