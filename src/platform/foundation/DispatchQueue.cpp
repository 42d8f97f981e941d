#include "DispatchQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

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
    if (m_isMain)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

void DispatchQueue::asyncAfter(int milliseconds, Work work)
{
    if (!m_isMain) {
        QThreadPool::globalInstance()->start([milliseconds, work = std::move(work)] {
            QThread::msleep(milliseconds);
            work();
        });
        return;
    }
    // A single-shot timer needs a thread with an event loop: post it to the main thread first.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [milliseconds, work = std::move(work)] {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), work);
    }, Qt::QueuedConnection);
}

bool runMainQueueUntil(const std::function<bool()> &done, int timeoutMilliseconds)
{
    QDeadlineTimer deadline(timeoutMilliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done())
            QThread::msleep(1);
    }
    return true;
}

void runMainQueueFor(int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    runMainQueueUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}
