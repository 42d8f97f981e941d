/*
 * Computes random, growing waits between connection attempts from times the caller passes in.
 */
#include "ReconnectBackoff.h"

#include <algorithm>

qint64 ReconnectBackoff::nextWait(qint64 nowMs, double random01)
{
    // The first attempt counts the whole delay as already passed, so its wait is 0 and the delay
    // becomes 1300.
    const qint64 sinceLastAttempt = m_lastAttemptMs < 0 ? m_delayMs : nowMs - m_lastAttemptMs;
    const qint64 wait = qint64(random01 * double(std::max<qint64>(0, m_delayMs - sinceLastAttempt)));
    m_delayMs = std::min(kMaximumMs, qint64(double(m_delayMs) * 1.3));
    m_lastAttemptMs = nowMs + wait;
    return wait;
}

void ReconnectBackoff::disconnectedAt(qint64 nowMs)
{
    if (m_connectedAtMs >= 0 && nowMs - m_connectedAtMs > kStableConnectionMs)
        m_delayMs = kMinimumMs;
    m_connectedAtMs = -1;
}
