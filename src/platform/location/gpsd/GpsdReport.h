#pragma once

#include "platform/location/CLLocation.h"

#include <QDateTime>

struct gps_data_t;

// What one report that libgps has just unpacked means for the location service. gpsd reports a
// position (TPV) once per epoch of the receiver, and sometimes twice while it learns the
// receiver's cycle; its other reports (version, devices, satellites, error estimates) carry no
// position.
struct GpsdReport
{
    enum class Kind {
        Other,      // not a position report
        WithoutFix, // a position report while the receiver has no 2D or 3D fix
        Fix,
    };

    Kind kind = Kind::Other;
    CLLocation location; // set for Kind::Fix
    // gpsd speaks for a receiver reporting now: a fix without a usable time of its own (none, or
    // a bad date such as a week-number rollover's) keeps its position and speed and takes the
    // machine's clock as it is read (ReadingLimits::liveFixTime).
    bool clockTimed = false;

    // Reads the report that gps_read() or gps_unpack() left in `data`, whose `set` flags were
    // cleared before (libgps keeps the flags of earlier reports). Speed and course come
    // from the fix's speed over ground and track; the horizontal accuracy is gpsd's estimated
    // horizontal position error (eph), else the root of its longitude and latitude errors
    // (epx, epy) squared and added, else unknown.
    static GpsdReport read(const gps_data_t &data);
};
