#pragma once

#include "platform/location/CLLocation.h"

#include <optional>

// Drops a fix that repeats the fix let through just before it: the same time at the same
// position (loggers that write an epoch twice). Any other fix is a reading, even when its time
// is not after the one before: receivers step back a second now and then, and logs joined from
// several captures jump back by minutes while the car keeps moving.
class RepeatedFixFilter
{
public:
    bool accept(const CLLocation &fix)
    {
        if (m_last && m_last->timestamp() == fix.timestamp() && m_last->coordinate() == fix.coordinate())
            return false;
        m_last = fix;
        return true;
    }

private:
    std::optional<CLLocation> m_last;
};
