#pragma once

#include <QDateTime>

// Lets through only fixes newer than the last one let through. Receivers repeat or step back a
// second now and then (loggers with whole-second times, clock glitches); a listener is promised
// fixes in time order, and the simulated clock must never run backwards.
class TimeOrderGuard
{
public:
    bool accept(const QDateTime &time)
    {
        if (m_last.isValid() && time <= m_last)
            return false;
        m_last = time;
        return true;
    }

private:
    QDateTime m_last;
};
