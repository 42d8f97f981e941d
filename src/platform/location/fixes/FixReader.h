#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/fixes/FixReadCounts.h"
#include "platform/location/fixes/RecordedFixes.h"

#include <QString>
#include <optional>

// Reads the fixes of a recording one at a time, in file order, as they are asked for: a
// day-long log needs no more memory than a short one.
class FixReader
{
public:
    virtual ~FixReader() = default;

    // The next fix; nullopt at the end of the recording, or when it cannot be read further
    // (then error() says why).
    virtual std::optional<CLLocation> next() = 0;
    // What the reader made of its input so far.
    virtual const FixReadCounts &counts() const = 0;
    // Why reading stopped early, one line; empty while it has not.
    virtual QString error() const = 0;

    // Every fix of the recording at once, for recordings known to be short.
    RecordedFixes readAll()
    {
        RecordedFixes recorded;
        while (std::optional<CLLocation> fix = next())
            recorded.fixes.append(*fix);
        recorded.counts = counts();
        recorded.error = error();
        return recorded;
    }
};
