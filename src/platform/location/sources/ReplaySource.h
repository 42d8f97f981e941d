#pragma once

#include "platform/location/fixes/RecordedFixes.h"
#include "platform/location/sources/FixSource.h"

#include <QElapsedTimer>
#include <QTimer>

// Replays recorded fixes with their own timing, `speedup` times faster; with speedup 0 as fast as
// listeners take them, one per turn of the main event loop. Before each fix it sets the simulated
// clock to the fix's time, so everything stamped while handling the fix carries the drive's time.
class ReplaySource : public FixSource
{
    Q_OBJECT

public:
    ReplaySource(QString description, RecordedFixes recorded, double speedup);

    void start() override;
    void stop() override;
    std::optional<QDateTime> firstFixTime() const override;
    FixReadCounts counts() const override { return m_counts; }

private:
    void scheduleNext();
    void step();

    QList<CLLocation> m_fixes;
    FixReadCounts m_counts;
    double m_speedup;
    qsizetype m_next = 0;
    bool m_running = false;
    QTimer m_timer;
    // Pacing runs against the wall clock from the fix at which the replay (re)started, so the
    // time spent handling fixes does not add up to drift.
    QElapsedTimer m_sinceAnchor;
    QDateTime m_anchorFixTime;
};
