#pragma once

#include "platform/database/DatabaseError.h"
#include "platform/database/DatabasePath.h"
#include "platform/database/embedded/SqliteStatement.h"

#include <QList>
#include <QVariant>
#include <optional>

struct sqlite3;

// The writes not yet answered by the hosted database, kept in a SQLite table in the data
// directory so that a kill, a restart or an outage loses none of them. A write is stored before
// the call that makes it returns and removed only once the server has answered it; rows come
// back in the order they were stored. One file may hold the queues of several databases, each
// under its address.
//
// Besides the queue it keeps, for each place that was written, the last write below it that the
// server stored (the newest point of a route, say), so the installation knows the newest child of
// a list it appends to without asking the server. A stored write is recorded there and leaves
// the queue in the caller's transaction (begin, commit), so a kill never loses it from both or
// keeps it in neither.
//
// The tables are written with synchronous=NORMAL in WAL mode: a stored write survives the process
// being killed at any moment; only a power cut may take back the last ones. One thread at a time
// uses it (BackgroundWriteQueue's).
class PendingWriteQueue
{
public:
    enum class Action { Set, Update };
    struct Entry
    {
        qint64 id = 0;
        Action action = Action::Set;
        DatabasePath path;
        QVariant value; // Set: the new node; Update: a map of relative paths to new nodes
    };

    PendingWriteQueue() = default;
    ~PendingWriteQueue();
    PendingWriteQueue(const PendingWriteQueue &) = delete;
    PendingWriteQueue &operator=(const PendingWriteQueue &) = delete;

    std::optional<DatabaseError> open(const QString &filePath, const QString &databaseAddress);

    // A transaction around the changes that follow; false when it cannot start.
    bool begin();
    // Makes the transaction's changes durable; false when they are not (then rolled back).
    bool commit();

    // Stores the write and gives its id, or the reason it could not be stored.
    std::optional<qint64> append(Action action, const DatabasePath &path, const QVariant &value, DatabaseError *error);
    // The server refused the write: it leaves the queue.
    bool remove(qint64 id);
    // The server stored the write at `path`: it becomes the last stored write below its parent
    // and leaves the queue.
    bool settle(qint64 id, const DatabasePath &path);
    // Every queued write of this database, oldest first.
    QList<Entry> entries();
    // The last stored write below each parent, for this database, in the order they were made.
    QList<Entry> lastStoredChildren();

    DatabaseError failure(const QString &what) const;

private:
    bool execute(const char *sql);
    // The rows (id, action, path, value) that `select` gives for this database.
    QList<Entry> rowsOf(SqliteStatement &select);

    sqlite3 *m_db = nullptr;
    QByteArray m_databaseAddress;
    SqliteStatement m_insert;
    SqliteStatement m_delete;
    SqliteStatement m_select;
    SqliteStatement m_remember;
    SqliteStatement m_selectStored;
};
