/*
 * Makes the callback-driven database usable in straight-line test code. The constructor sets the
 * data directory before it configures the database, and set and read then start an operation and
 * run the main queue until its callback raises a flag. A setup error, a failed read or a callback
 * that never comes ends the process through qFatal.
 */
#pragma once

#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"

#include <QTemporaryDir>
#include <QTest>

// A fresh embedded database in a temporary data directory, and blocking helpers that wait on
// the main queue for an operation's callback.
struct DatabaseFixture
{
    QTemporaryDir dataDirectory;

    DatabaseFixture()
    {
        DataDirectory::setPath(dataDirectory.path());
        const auto error = Database::configure(QStringLiteral("embedded"));
        if (error)
            qFatal("%s", qPrintable(error->message));
    }

    DatabaseReference root() const { return Database::database()->reference(); }

    // Hands a refused write back to the caller instead of aborting; an empty result means success.
    static std::optional<DatabaseError> set(const DatabaseReference &ref, const QVariant &value)
    {
        bool done = false;
        std::optional<DatabaseError> result;
        ref.setValue(value, [&](std::optional<DatabaseError> error) {
            result = error;
            done = true;
        });
        // The callback writes to this frame's locals by reference, so the function must not return
        // before it has run.
        if (!runMainQueueUntil([&] { return done; }, 10000))
            qFatal("write to %s never completed", qPrintable(ref.path().toString()));
        return result;
    }

    static QVariant read(const DatabaseReference &ref)
    {
        bool done = false;
        QVariant value;
        ref.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
            value = snapshot.value();
            done = true;
        }, [&](const DatabaseError &error) { qFatal("read failed: %s", qPrintable(error.message)); });
        if (!runMainQueueUntil([&] { return done; }, 10000))
            qFatal("read of %s never completed", qPrintable(ref.path().toString()));
        return value;
    }
};
