/*
 * Holds one simulated time for the whole process: while it is valid it stands in for the system
 * clock, and an invalid one restores real time.
 */
#include "Clock.h"

namespace {
QDateTime &simulated()
{
    static QDateTime time;
    return time;
}
}

QDateTime Clock::now()
{
    return simulated().isValid() ? simulated() : QDateTime::currentDateTime();
}

bool Clock::isSimulated()
{
    return simulated().isValid();
}

void Clock::setSimulatedTime(const QDateTime &time)
{
    simulated() = time;
}

void Clock::useRealTime()
{
    simulated() = QDateTime();
}
