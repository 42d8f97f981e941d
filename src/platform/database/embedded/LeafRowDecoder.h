#pragma once

#include "LeafRowBatch.h"
#include "RecentStrings.h"
#include "platform/database/ChildLeafReceiver.h"
#include "platform/database/SnapshotSource.h"

// Hands stored leaves to a receiver child by child. The rows come sorted by path, so a child's
// leaves are adjacent: a row under another key ends the child before it.
class LeafRowDecoder
{
public:
    LeafRowDecoder(ChildLeafReceiver &receiver, SnapshotSource::Progress progress)
        : m_receiver(receiver), m_progress(std::move(progress))
    {
    }

    // Hands the batch's leaves on, then tells the progress the share read it carries, if any.
    void decode(const LeafRowBatch &batch);
    // Ends the last child; call it once every row of a read that completed was decoded.
    void finish();

private:
    ChildLeafReceiver &m_receiver;
    SnapshotSource::Progress m_progress;
    QByteArray m_childKey; // kept in one buffer: a batch lasts only until it is decoded
    bool m_inChild = false;
    RecentStrings m_texts;
};
