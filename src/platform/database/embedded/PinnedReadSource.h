#pragma once

#include "SqliteTreeStore.h"
#include "platform/database/DataSnapshot.h"
#include "platform/database/SnapshotSource.h"

#include <memory>
#include <mutex>

// A second connection to the database file that holds one read transaction open for as long as
// any snapshot loads from it, so every deferred child comes out as it stood at the read, while
// the backend's worker goes on writing. SQLite keeps the pages of that moment in its write-ahead
// log until the last such snapshot is gone.
class PinnedReadSource final : public SnapshotSource
{
public:
    struct Result
    {
        DataSnapshot snapshot;
        std::optional<DatabaseError> error;
    };

    // Opens the file and reads the node at `path` now: a leaf or a missing node comes whole,
    // a map node with its child keys only. Call it where no write of this process is under way,
    // so the read sees every write made before it.
    static Result read(const QString &filePath, const DatabasePath &path);

    Loaded load(const DatabasePath &path) const override;
    // Streams from the file; `receiver` must not load from this source.
    std::optional<DatabaseError> forEachChildLeaf(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                  const Progress &progress) const override;

private:
    PinnedReadSource() = default;

    mutable std::mutex m_mutex;
    mutable SqliteTreeStore m_store;
};
