#pragma once

#include "PendingWriteQueue.h"
#include "platform/database/embedded/SerialWorker.h"

#include <QHash>
#include <functional>
#include <future>
#include <memory>
#include <variant>

// The durable queue of pending writes (PendingWriteQueue) worked on a thread of its own, so the
// main thread never waits on its disk: the file is opened and read in the background, a write
// is numbered at once and stored behind the call, and answered writes leave the same way. The
// work is done in the order it was asked for, everything that queued up meanwhile in one
// transaction, so a kill can lose only the newest writes, never one between stored ones.
//
// Ids are this run's own, in the order the writes were made: the entries read at the start are
// numbered from 1 (the last stored children, then the queued writes, each in their order), and
// new writes from kFirstNewId, so a write is numbered before the read has ended.
class BackgroundWriteQueue
{
public:
    using Action = PendingWriteQueue::Action;
    using Entry = PendingWriteQueue::Entry;
    // A write that could not be stored (a full disk, a damaged file), on the main thread.
    using Failure = std::function<void(qint64 id, const DatabaseError &error)>;

    struct Contents
    {
        std::optional<DatabaseError> error; // why the file could not be opened or read
        QList<Entry> queued;                // unanswered writes of earlier runs, oldest first
        QList<Entry> lastStored;            // the last stored write below each parent, oldest first
    };

    BackgroundWriteQueue(const QString &filePath, const QString &databaseAddress, Failure failed);
    // Stores everything asked for before it returns.
    ~BackgroundWriteQueue();

    static constexpr qint64 kFirstNewId = qint64(1) << 40;

    // What the file held when it was opened; waits for the read to end. Called once.
    Contents takeContents();

    qint64 append(Action action, const DatabasePath &path, const QVariant &value);
    // The server refused the write: it leaves the queue.
    void remove(qint64 id);
    // The server stored the write at `path`: it becomes the last stored write below its parent.
    void settle(qint64 id, const DatabasePath &path);
    // Blocks until everything asked for so far is on disk or has failed.
    void waitUntilStored();

private:
    struct Open
    {
        QString filePath;
        QString databaseAddress;
    };
    struct Append
    {
        qint64 id;
        Entry entry;
    };
    struct Remove
    {
        qint64 id;
    };
    struct Settle
    {
        qint64 id;
        DatabasePath path;
    };
    using Job = std::variant<Open, Append, Remove, Settle>;

    // On the worker thread.
    void handle(std::vector<Job> &jobs);
    void open(const Open &job);
    std::optional<qint64> rowOf(qint64 id);
    void reportFailures(const QList<qint64> &ids, const DatabaseError &error);

    PendingWriteQueue m_queue;   // worker thread only
    std::optional<DatabaseError> m_openError; // worker thread only
    QHash<qint64, qint64> m_rows; // worker thread only: this run's id of each queued write to its row
    std::promise<Contents> m_opened;
    std::future<Contents> m_contents;
    qint64 m_nextId = kFirstNewId; // main thread
    Failure m_failed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SerialWorker<Job> m_worker; // last: its thread starts once the members above exist
};
