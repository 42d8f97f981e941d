#pragma once

#include <QString>

// Why a file-store operation failed, handed to completions as a value. The message names the
// object.
struct StorageError
{
    enum class Kind {
        InvalidName,   // the object name is empty, absolute, or has an empty, "." or ".." part
        NotFound,      // no object has that name
        Unavailable,   // the configured store cannot be reached or does not exist yet
        StorageFailure // reading or writing failed (disk, server)
    };

    Kind kind;
    QString message;
};
