#include "ReplaySource.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

ReplaySource::ReplaySource(QString description, RecordedFixes recorded, double speedup)
    : FixSource(std::move(description)),
      m_fixes(std::move(recorded.fixes)),
      m_counts(recorded.counts),
      m_speedup(speedup)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplaySource::step);
}

std::optional<QDateTime> ReplaySource::firstFixTime() const
{
    if (m_fixes.isEmpty())
        return std::nullopt;
    return m_fixes.first().timestamp();
}

void ReplaySource::start()
{
    if (m_running || isFinished())
        return;
    m_running = true;
    m_sinceAnchor.start();
    if (m_next < m_fixes.size())
        m_anchorFixTime = m_fixes[m_next].timestamp();
    scheduleNext();
}

void ReplaySource::stop()
{
    m_running = false;
    m_timer.stop();
}

void ReplaySource::scheduleNext()
{
    qint64 delay = 0;
    if (m_speedup > 0 && m_next < m_fixes.size()) {
        const qint64 recordedDelay = m_anchorFixTime.msecsTo(m_fixes[m_next].timestamp());
        delay = std::max<qint64>(0, qint64(recordedDelay / m_speedup) - m_sinceAnchor.elapsed());
    }
    m_timer.start(std::chrono::milliseconds(delay));
}

void ReplaySource::step()
{
    if (m_next >= m_fixes.size()) {
        finish(FixSourceEnd::Kind::Ended, QStringLiteral("end of the recording"));
        return;
    }
    const CLLocation fix = m_fixes[m_next++];
    Clock::setSimulatedTime(fix.timestamp());
    emit fixAvailable(fix);
    if (m_running)
        scheduleNext();
}
