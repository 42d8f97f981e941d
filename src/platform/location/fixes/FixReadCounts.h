#pragma once

#include <QString>

// What a reader of recorded or streamed fixes made of its input: the fixes it produced and,
// per reason, the input it skipped. Nothing is dropped without being counted here.
struct FixReadCounts
{
    int fixes = 0;
    int badChecksums = 0;  // NMEA sentences whose checksum does not match
    int corruptLines = 0;  // unreadable lines, sentences or points
    int withoutFix = 0;    // epochs the receiver marked as having no fix (RMC status V)
    int outOfOrder = 0;    // fixes not newer than the fix before them
    int untimed = 0;       // track points without a time, which cannot be replayed

    int skipped() const { return badChecksums + corruptLines + withoutFix + outOfOrder + untimed; }
    // "1845 fixes; skipped: 2 out of order, 20 without fix" (only the reasons that occurred).
    QString summary() const;
};
