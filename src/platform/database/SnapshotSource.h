#pragma once

#include "ChildLeafReceiver.h"
#include "DatabaseError.h"
#include "DatabasePath.h"

#include <QVariant>
#include <functional>
#include <optional>

// Where the deferred parts of a snapshot come from: the database as it stood at the moment of
// the read, whatever was written since. Loads may come from any thread.
class SnapshotSource
{
public:
    virtual ~SnapshotSource() = default;

    struct Loaded
    {
        QVariant value;
        // Why the value could not be read any more; the value is null then.
        std::optional<DatabaseError> error;
    };

    // The value at `path` at the moment of the read: null when the node was missing then.
    virtual Loaded load(const DatabasePath &path) const = 0;

    using Progress = std::function<void(double fraction)>;
    // Hands the leaves of the map node's children at `path` to `receiver`, child after child
    // (each child's leaves together, each child once) in the order the source keeps them, and
    // now and then tells `progress` how much of the node has been read (0 to 1). A source that
    // can keeps only one leaf in memory at a time, so a node larger than memory can be gone
    // through. This one loads the node whole. Nothing is handed out for a leaf or a missing node.
    // `receiver` and `progress` may be called on another thread than the caller's, one call at a
    // time, and never after the call returns.
    virtual std::optional<DatabaseError> forEachChildLeaf(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                          const Progress &progress) const;
    // The same over a value already in memory.
    static void forEachChildLeafOf(const QVariant &node, ChildLeafReceiver &receiver, const Progress &progress);
};
