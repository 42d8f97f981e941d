#pragma once

#include <QString>

// Why a database operation failed, handed to completions and cancel callbacks as a value.
// The message names the offending key or path where there is one.
struct DatabaseError
{
    enum class Kind {
        InvalidPath,   // a key of the path breaks the key rules, or the path is too deep
        InvalidValue,  // the value holds something the database cannot store
        Unavailable,   // the configured backend cannot be reached or does not exist yet
        StorageFailure, // the backend failed to read or write (disk, file, server)
        Refused         // the server's rules refused the operation ("permission_denied")
    };

    Kind kind;
    QString message;
};
