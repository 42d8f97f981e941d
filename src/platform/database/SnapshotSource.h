#pragma once

#include "DatabasePath.h"

#include <QVariant>

// Where the deferred parts of a snapshot come from: the database as it stood at the moment of
// the read, whatever was written since. Loads may come from any thread.
class SnapshotSource
{
public:
    virtual ~SnapshotSource() = default;

    // The value at `path` at the moment of the read: null when the node was missing then, or
    // when it cannot be read any more (the failure is logged).
    virtual QVariant load(const DatabasePath &path) const = 0;
};
