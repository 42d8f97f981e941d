#pragma once

#include <QtGlobal>

// The time that the screens' timed hand-offs run on: delayed main-queue work (transitions, a
// prompt shown a moment after a screen) and animations (the splash, whose end hands over to the
// next screen). A window runs it at the speed of the wall clock, for the person watching. The
// commands drive the same screens with nobody watching, so they run it much faster: everything
// still happens, in the same order, without the waits.
class HandOffClock
{
public:
    static void runFast();
    static bool isFast();
    // `milliseconds` of hand-off time, in wall-clock milliseconds.
    static qint64 wallTime(qint64 milliseconds);
    // `milliseconds` of wall-clock time, in hand-off milliseconds.
    static qint64 handOffTime(qint64 milliseconds);
};
