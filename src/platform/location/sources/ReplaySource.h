#pragma once

#include "platform/location/fixes/FixReader.h"
#include "platform/location/sources/FixSource.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>

// Replays recorded fixes with their own timing, `speedup` times faster; with speedup 0 as fast as
// listeners take them, one per turn of the main event loop. The recording is read as it is
// replayed, one fix ahead.
//
// Before each fix it moves the simulated clock to the fix's time, so everything stamped while
// handling the fix carries the drive's time. The clock never runs backwards: when a fix's time
// steps back (a receiver's clock glitch, logs joined from several captures) the clock holds at
// its latest time until the fixes pass it, so record times and keys stay in order.
class ReplaySource : public FixSource
{
    Q_OBJECT

public:
    // Reads the first fix at once: a recording with none that cannot be read shows in readError().
    ReplaySource(QString description, std::unique_ptr<FixReader> reader, double speedup);

    void start() override;
    void stop() override;
    std::optional<QDateTime> firstFixTime() const override;
    FixReadCounts counts() const override { return m_reader->counts(); }
    // Why the recording could not be read on; empty while it can.
    QString readError() const { return m_reader->error(); }

private:
    void anchorAtNext();
    void scheduleNext();
    void step();

    std::unique_ptr<FixReader> m_reader;
    std::optional<CLLocation> m_next;
    std::optional<QDateTime> m_firstFixTime;
    QDateTime m_clockTime;
    double m_speedup;
    bool m_running = false;
    QTimer m_timer;
    // Pacing runs against the wall clock from the fix at which the replay (re)started or the
    // recording's time stepped back, so the time spent handling fixes does not add up to drift.
    QElapsedTimer m_sinceAnchor;
    QDateTime m_anchorFixTime;
};
