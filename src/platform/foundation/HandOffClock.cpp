#include "HandOffClock.h"

namespace {
// Hand-off time per wall-clock time when running fast: the splash's two seconds take two
// milliseconds, and a transition's few hundred pass within the next turn of the event loop.
constexpr qint64 FastFactor = 1000;

qint64 &factor()
{
    static qint64 value = 1;
    return value;
}
}

void HandOffClock::runFast()
{
    factor() = FastFactor;
}

bool HandOffClock::isFast()
{
    return factor() != 1;
}

qint64 HandOffClock::wallTime(qint64 milliseconds)
{
    return milliseconds / factor();
}

qint64 HandOffClock::handOffTime(qint64 milliseconds)
{
    return milliseconds * factor();
}
