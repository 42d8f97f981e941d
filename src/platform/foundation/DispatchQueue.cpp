/*
 * Sends work either to the main thread's event loop or to Qt's thread pool, depending on which of
 * the two queue objects is used. Main-queue work runs only while that loop turns, so code without
 * a running loop has to turn it with the two free functions at the end.
 */
#include "DispatchQueue.h"

#include "HandOffClock.h"

#include <QCoreApplication>
#include <QFuture>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>

DispatchQueue &DispatchQueue::main()
{
    static DispatchQueue queue(true);
    return queue;
}

DispatchQueue &DispatchQueue::global()
{
    static DispatchQueue queue(false);
    return queue;
}

void DispatchQueue::async(Work work)
{
    // The queued connection matters when the caller is already on the main thread: the work then
    // waits for the event loop and does not run inside this call.
    if (m_isMain)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

void DispatchQueue::asyncAfter(int milliseconds, Work work)
{
    if (!m_isMain) {
        QThreadPool::globalInstance()->start([milliseconds, work = std::move(work)] {
            // The sleep occupies a pool thread for the whole delay.
            QThread::msleep(milliseconds);
            work();
        });
        return;
    }
    // A single-shot timer needs a thread with an event loop: post it to the main thread first.
    // Delayed main-queue work is a hand-off between screens, timed on the hand-off clock.
    const int wallMilliseconds = int(HandOffClock::wallTime(milliseconds));
    QMetaObject::invokeMethod(QCoreApplication::instance(), [wallMilliseconds, work = std::move(work)] {
        QTimer::singleShot(wallMilliseconds, QCoreApplication::instance(), work);
    }, Qt::QueuedConnection);
}

void DispatchQueue::concurrentPerform(qsizetype count, qsizetype minimumShare, const RangeWork &work)
{
    if (count <= 0)
        return;
    // With a count of 1000, a minimum share of 300 and eight cores, 1000 / 300 gives 3 ranges and
    // a rounded-up share of 334: [0, 334), [334, 668) and [668, 1000). A count below the minimum
    // gives one range, which the caller runs alone.
    const qsizetype ranges = std::clamp<qsizetype>(count / std::max<qsizetype>(minimumShare, 1), 1,
                                                   QThread::idealThreadCount());
    const qsizetype share = (count + ranges - 1) / ranges;
    QList<QFuture<void>> others;
    for (qsizetype begin = share; begin < count; begin += share)
        others.append(QtConcurrent::run(work, begin, std::min(begin + share, count)));
    work(0, std::min(share, count));
    // Waiting on a future that has not started runs it here (Qt takes it back from the pool).
    for (QFuture<void> &other : others)
        other.waitForFinished();
}

bool runMainQueueUntil(const std::function<bool()> &done, int timeoutMilliseconds)
{
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (!done()) {
        // The condition is tested before the deadline, so work that finishes in the last pass
        // still counts as done.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() leaves deleteLater() objects waiting, so their deletion is delivered
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done())
            QThread::msleep(1);
    }
    return true;
}

void runMainQueueFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The extra second keeps the outer timeout from expiring before the condition does.
    runMainQueueUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}
