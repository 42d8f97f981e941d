#pragma once

#include "DatabaseError.h"
#include "DatabasePath.h"

#include <QVariant>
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
};
