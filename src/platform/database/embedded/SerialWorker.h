#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One background thread that runs posted tasks one at a time, in the order they were posted.
// The embedded database runs all its SQL here, so reads see every earlier write and the main
// thread never waits on the disk.
class SerialWorker
{
public:
    using Task = std::function<void()>;

    SerialWorker();
    // Runs every task already posted, then stops the thread.
    ~SerialWorker();

    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    void post(Task task);
    // Blocks until every task posted so far has run.
    void waitUntilIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};
