#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One background thread that hands its owner the items posted to it, in the order they were
// posted: each round gets everything that queued up while the previous round ran, so the owner
// can treat neighbouring items together (the embedded database commits neighbouring writes
// together). The embedded database runs all its SQL here, so the main thread never waits on
// the disk.
template<typename Item>
class SerialWorker
{
public:
    using Handler = std::function<void(std::vector<Item> &items)>;

    explicit SerialWorker(Handler handler) : m_handler(std::move(handler)), m_thread([this] { run(); }) {}

    // Handles every item already posted, then stops the thread.
    ~SerialWorker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    void post(Item item)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queued.push_back(std::move(item));
        }
        m_changed.notify_all();
    }

    // Blocks until every item posted so far has been handled.
    void waitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queued.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_queued.empty() || m_stopping; });
            if (m_queued.empty())
                return; // stopping, and nothing left to handle
            std::vector<Item> round;
            round.swap(m_queued);
            m_busy = true;
            lock.unlock();
            m_handler(round);
            round.clear(); // release what the items hold before reporting idle
            lock.lock();
            m_busy = false;
            m_changed.notify_all();
        }
    }

    Handler m_handler;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Item> m_queued;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the members above exist
};
