#include "LeafRowPipe.h"

#include "LeafRowDecoder.h"
#include "platform/foundation/DispatchQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {
// Batches waiting beyond this many are decoded by the reading thread itself.
constexpr size_t kMaxQueued = 4;
}

struct LeafRowPipe::State
{
    State(ChildLeafReceiver &receiver, SnapshotSource::Progress progress) : decoder(receiver, std::move(progress)) {}

    std::mutex queueMutex;
    std::condition_variable ready;
    std::deque<LeafRowBatch> queue;
    std::vector<LeafRowBatch> spare;
    bool finished = false;

    // Held while a batch is taken from the queue and decoded, so batches go out in order.
    std::mutex decodeMutex;
    LeafRowDecoder decoder;

    // Decodes the oldest batch; false when there is none. Only with decodeMutex held.
    bool decodeNext()
    {
        LeafRowBatch batch;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty())
                return false;
            batch = std::move(queue.front());
            queue.pop_front();
        }
        decoder.decode(batch);
        batch.clear();
        std::lock_guard lock(queueMutex);
        spare.push_back(std::move(batch));
        return true;
    }

    // The second thread's work: batches as they come, until the reading thread has finished.
    static void consume(const std::shared_ptr<State> &state)
    {
        for (;;) {
            {
                std::unique_lock lock(state->queueMutex);
                state->ready.wait(lock, [&] { return !state->queue.empty() || state->finished; });
                if (state->queue.empty())
                    return;
            }
            std::lock_guard decoding(state->decodeMutex);
            state->decodeNext();
        }
    }
};

LeafRowPipe::LeafRowPipe(ChildLeafReceiver &receiver, SnapshotSource::Progress progress)
    : m_state(std::make_shared<State>(receiver, std::move(progress)))
{
    DispatchQueue::global().async([state = m_state] { State::consume(state); });
}

LeafRowPipe::~LeafRowPipe()
{
    if (!m_finished)
        finish(false);
}

LeafRowBatch LeafRowPipe::emptyBatch()
{
    std::lock_guard lock(m_state->queueMutex);
    if (m_state->spare.empty())
        return {};
    LeafRowBatch batch = std::move(m_state->spare.back());
    m_state->spare.pop_back();
    return batch;
}

void LeafRowPipe::push(LeafRowBatch batch)
{
    bool lagging = false;
    {
        std::lock_guard lock(m_state->queueMutex);
        m_state->queue.push_back(std::move(batch));
        lagging = m_state->queue.size() > kMaxQueued;
    }
    m_state->ready.notify_one();
    if (lagging) {
        std::lock_guard decoding(m_state->decodeMutex);
        m_state->decodeNext();
    }
}

void LeafRowPipe::finish(bool complete)
{
    {
        std::lock_guard lock(m_state->queueMutex);
        m_state->finished = true;
    }
    m_state->ready.notify_all();
    std::lock_guard decoding(m_state->decodeMutex);
    while (m_state->decodeNext()) {
    }
    if (complete)
        m_state->decoder.finish();
    m_finished = true;
}
