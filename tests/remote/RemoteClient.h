#pragma once

#include "platform/database/DatabaseReference.h"
#include "platform/database/remote/RemoteBackend.h"
#include "platform/foundation/DispatchQueue.h"

#include <QTemporaryDir>

// One client of the hosted database's protocol as the app makes it, with its queue of pending
// writes in a folder of its own (or in `queueFile`, to play a restart of the same installation).
struct RemoteClient
{
    explicit RemoteClient(const QString &url, const QString &queueFile = {})
    {
        QString error;
        const auto address = RealtimeDatabaseAddress::parse(url, &error);
        if (!address)
            qFatal("%s", qPrintable(error));
        backend = std::make_shared<RemoteBackend>(*address, url,
                                                  queueFile.isEmpty() ? folder.filePath(QStringLiteral("queue.sqlite")) : queueFile);
    }

    DatabaseReference root() const { return DatabaseReference(backend, DatabasePath()); }
    bool waitUntilConnected(int timeoutMs = 15000) const
    {
        return runMainQueueUntil([this] { return backend->isConnected().value_or(false); }, timeoutMs);
    }

    QTemporaryDir folder;
    std::shared_ptr<RemoteBackend> backend;
};

// A write's outcome once it has come, or nullopt while it has not.
struct WriteOutcome
{
    bool done = false;
    std::optional<DatabaseError> error;

    DatabaseReference::Completion completion()
    {
        return [this](std::optional<DatabaseError> e) {
            error = e;
            done = true;
        };
    }
    bool wait(int timeoutMs = 15000) { return runMainQueueUntil([this] { return done; }, timeoutMs); }
};
