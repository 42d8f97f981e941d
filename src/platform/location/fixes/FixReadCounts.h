#pragma once

#include <QString>

// What a reader of recorded or streamed fixes made of its input: the fixes it produced and,
// per reason, the input it skipped. Nothing is dropped without being counted here.
struct FixReadCounts
{
    int fixes = 0;
    int badChecksums = 0;  // NMEA sentences whose checksum does not match
    int corruptLines = 0;  // unreadable lines, sentences or points
    int withoutFix = 0;    // readings the receiver marked as having no fix (RMC status V, GPX <fix>none)
    int repeated = 0;      // fixes repeating the one before them: the same time at the same position
    int untimed = 0;       // fixes or points without a usable time (none, unreadable, before GPS time,
                           // more than a day after the machine's clock)
    int clockTimed = 0;    // live fixes whose own time was not usable, timed by the machine's clock
                           // as they arrived (counted in `fixes` too)

    int skipped() const { return badChecksums + corruptLines + withoutFix + repeated + untimed; }
    // "1847 fixes; skipped: 2 repeated, 20 without fix" (only the reasons that occurred).
    QString summary() const;
};
