/*
 * Turns the gpsd report that libgps has unpacked into a fix, a reading without a fix, or a report
 * of another kind, judged by the set flags and the fix mode.
 */
#include "GpsdReport.h"

#include "platform/location/fixes/ReadingLimits.h"

#include <gps.h>

#include <cmath>

namespace {
double orUnknown(double value)
{
    // libgps marks a missing figure with NaN, while the location takes -1 for unknown.
    return std::isfinite(value) ? value : -1;
}

double horizontalAccuracy(const gps_fix_t &fix)
{
    if (std::isfinite(fix.eph))
        return fix.eph;
    if (std::isfinite(fix.epx) && std::isfinite(fix.epy))
        return std::hypot(fix.epx, fix.epy);
    return -1;
}

QDateTime utc(const timespec &time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}
}

GpsdReport GpsdReport::read(const gps_data_t &data)
{
    // Only position reports set the mode.
    if (!(data.set & MODE_SET))
        return {};
    const gps_fix_t &fix = data.fix;
    if (fix.mode < MODE_2D || !(data.set & LATLON_SET))
        return {Kind::WithoutFix, {}, false};
    const QDateTime reported = (data.set & TIME_SET) ? utc(fix.time) : QDateTime();
    const QDateTime time = ReadingLimits::liveFixTime(reported);
    // liveFixTime() hands a usable time back unchanged, so a difference means that the machine's
    // clock replaced it.
    return {Kind::Fix,
            CLLocation({fix.latitude, fix.longitude}, horizontalAccuracy(fix), orUnknown(fix.track),
                       ReadingLimits::speedOrUnknown(fix.speed), time),
            time != reported};
}
