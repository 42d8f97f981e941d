/*
 * One thread runs the posted tasks in order, with the mutex released during each so that others
 * can go on posting. The same condition variable serves the thread waiting for tasks and callers
 * waiting for idle, so every change wakes them all.
 */
#include "SerialWorker.h"

SerialWorker::SerialWorker() : m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // run() returns only when the queue is empty, so this waits until every queued task has run.
    m_thread.join();
}

void SerialWorker::post(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
}

void SerialWorker::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void SerialWorker::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_tasks.empty() || m_stopping; });
        if (m_tasks.empty())
            return; // stopping, and nothing left to run
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Set under the same lock as the pop, so waitUntilIdle() cannot take the emptied queue for
        // idle while this task is still to run.
        m_busy = true;
        lock.unlock();
        task();
        task = nullptr; // release what the task captured before reporting idle
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}
