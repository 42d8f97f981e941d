#pragma once

#include "DispatchQueue.h"

#include <QMutex>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// Work of one kind that runs on the global queue one piece at a time, for an owner on the main
// thread that takes the latest result when it next looks. The job outlives its owner if it has
// to: the owner going away only means nobody takes the result.
template <typename Result>
class SingleBackgroundJob
{
public:
    bool isRunning() const
    {
        QMutexLocker lock(&m_shared->mutex);
        return m_shared->running;
    }

    // Starts `work` unless a piece is running already (false then); `ready` runs on the main
    // queue once its result can be taken.
    bool start(std::function<Result()> work, std::function<void()> ready)
    {
        {
            QMutexLocker lock(&m_shared->mutex);
            if (m_shared->running)
                return false;
            m_shared->running = true;
        }
        DispatchQueue::global().async([shared = m_shared, work = std::move(work), ready = std::move(ready)] {
            Result result = work();
            {
                QMutexLocker lock(&shared->mutex);
                shared->finished = std::move(result);
                shared->running = false;
            }
            DispatchQueue::main().async(ready);
        });
        return true;
    }

    // The result of the last piece that finished, once.
    std::optional<Result> takeFinished()
    {
        QMutexLocker lock(&m_shared->mutex);
        return std::exchange(m_shared->finished, std::nullopt);
    }

private:
    struct Shared
    {
        mutable QMutex mutex;
        std::optional<Result> finished;
        bool running = false;
    };

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
