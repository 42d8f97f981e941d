/*
 * Plays a recording through a single-shot timer: each step() delivers the fix held in m_next,
 * reads the one after it and schedules the next step. Delays are measured from an anchor, a pair
 * of fix time and elapsed time.
 */
#include "ReplaySource.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

ReplaySource::ReplaySource(QString description, std::unique_ptr<FixReader> reader, double speedup)
    : FixSource(std::move(description)), m_reader(std::move(reader)), m_speedup(speedup)
{
    m_next = m_reader->next();
    if (m_next)
        m_firstFixTime = m_next->timestamp();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplaySource::step);
}

std::optional<QDateTime> ReplaySource::firstFixTime() const
{
    return m_firstFixTime;
}

void ReplaySource::start()
{
    if (m_running || isFinished())
        return;
    m_running = true;
    anchorAtNext();
    scheduleNext();
}

void ReplaySource::stop()
{
    m_running = false;
    m_timer.stop();
}

void ReplaySource::anchorAtNext()
{
    m_sinceAnchor.start();
    if (m_next)
        m_anchorFixTime = m_next->timestamp();
}

void ReplaySource::scheduleNext()
{
    qint64 delay = 0;
    if (m_speedup > 0 && m_next) {
        // At speedup 4, a fix recorded 10 s after the anchor is due at 2500 ms; with 300 ms
        // elapsed the delay is 2200 ms. A late fix gets 0.
        const qint64 recordedDelay = m_anchorFixTime.msecsTo(m_next->timestamp());
        delay = std::max<qint64>(0, qint64(recordedDelay / m_speedup) - m_sinceAnchor.elapsed());
    }
    // Also armed when no fix is left, so that step() reports the end.
    m_timer.start(std::chrono::milliseconds(delay));
}

void ReplaySource::step()
{
    if (!m_next) {
        if (readError().isEmpty())
            finish(FixSourceEnd::Kind::Ended, QStringLiteral("end of the recording"));
        else
            finish(FixSourceEnd::Kind::Failed, readError());
        return;
    }
    const CLLocation fix = *std::exchange(m_next, m_reader->next());
    if (!m_clockTime.isValid() || fix.timestamp() > m_clockTime)
        m_clockTime = fix.timestamp();
    Clock::setSimulatedTime(m_clockTime);
    // With the old anchor, the earlier fixes would all be overdue and play without pauses.
    if (m_next && m_next->timestamp() < fix.timestamp())
        anchorAtNext(); // the recording's time steps back: pace on from here
    emit fixAvailable(fix);
    // A listener may have called stop(); m_next is then kept for the next start().
    if (m_running)
        scheduleNext();
}
