#pragma once

#include <QDateTime>

// The time the app reads: the real time, or the simulated time of a replayed drive, which
// follows the fixes' own timestamps so that keys and record times are those of the drive.
class Clock
{
public:
    static QDateTime now();
    static bool isSimulated();
    static void setSimulatedTime(const QDateTime &time);
    static void useRealTime();
};
