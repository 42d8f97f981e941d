#pragma once

#include "LeafRowBatch.h"
#include "platform/database/ChildLeafReceiver.h"
#include "platform/database/SnapshotSource.h"

#include <memory>

// Takes stored leaves apart on a second thread while the reading thread goes on stepping
// through SQLite, so that a long read keeps two cores busy. Batches reach the receiver whole, in
// the order they were pushed, one at a time. The reading thread decodes a batch itself when
// the other thread lags behind or never got a thread of the pool, so the queue stays short and
// the read always ends.
class LeafRowPipe
{
public:
    // `receiver` and `progress` are called from either thread, one call at a time.
    LeafRowPipe(ChildLeafReceiver &receiver, SnapshotSource::Progress progress);
    // Waits for the batches pushed so far, as finish(false) does, if finish() was not called.
    ~LeafRowPipe();
    LeafRowPipe(const LeafRowPipe &) = delete;
    LeafRowPipe &operator=(const LeafRowPipe &) = delete;

    // An empty batch to fill, with the memory of one already handed on when there is one: a long
    // read then reuses a few batches instead of making and freeing one per few thousand rows.
    LeafRowBatch emptyBatch();
    void push(LeafRowBatch batch);
    // Returns once every batch was handed to the receiver, which is not used after it; a read
    // that completed (`complete`) ends its last child, one cut short leaves it unfinished.
    void finish(bool complete);

private:
    struct State;
    std::shared_ptr<State> m_state;
    bool m_finished = false;
};
