#pragma once

#include <QtGlobal>

// How long to wait before the next connection attempt, as the hosted clients pace theirs: the
// delay grows by 1.3 after each attempt from 1 s up to 30 s and falls back to 1 s once a
// connection has stayed up for 30 s. The wait is a random share of what is left of the delay
// since the last attempt, so many clients cut off together do not all return at once.
class ReconnectBackoff
{
public:
    static constexpr qint64 kMinimumMs = 1000;
    static constexpr qint64 kMaximumMs = 30000;
    static constexpr qint64 kStableConnectionMs = 30000;

    // The wait before the next attempt, given the time now; counts the attempt.
    qint64 nextWait(qint64 nowMs, double random01);
    // A connection was established at `nowMs` / was lost at `nowMs`.
    void connectedAt(qint64 nowMs) { m_connectedAtMs = nowMs; }
    void disconnectedAt(qint64 nowMs);

private:
    qint64 m_delayMs = kMinimumMs;
    qint64 m_lastAttemptMs = -1;
    qint64 m_connectedAtMs = -1;
};
