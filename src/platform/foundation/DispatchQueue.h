#pragma once

#include <QObject>
#include <functional>

// The main queue is the Qt event loop of the main thread; the global queue is the thread pool.
// Work handed to the main queue runs in submission order, one item at a time.
class DispatchQueue
{
public:
    using Work = std::function<void()>;

    static DispatchQueue &main();
    static DispatchQueue &global();

    void async(Work work);
    // On the main queue the delay is hand-off time (HandOffClock); on the global queue, wall time.
    void asyncAfter(int milliseconds, Work work);
    bool isMain() const { return m_isMain; }

    // Runs `work` over [0, count) cut into consecutive ranges, one per core at most and none
    // shorter than `minimumShare` (below that, starting a thread costs more than it saves), and
    // returns when every range has run. The calling thread runs the first range itself, and a
    // range no pool thread has taken yet when the caller is done is run by the caller too.
    using RangeWork = std::function<void(qsizetype begin, qsizetype end)>;
    static void concurrentPerform(qsizetype count, qsizetype minimumShare, const RangeWork &work);

private:
    explicit DispatchQueue(bool isMain) : m_isMain(isMain) {}
    bool m_isMain;
};

// Runs queued main-queue work until `done` answers true or the timeout passes (tests, CLI).
bool runMainQueueUntil(const std::function<bool()> &done, int timeoutMilliseconds = 5000);
// Runs queued main-queue work for the given time (lets animations and transitions finish).
void runMainQueueFor(int milliseconds);
