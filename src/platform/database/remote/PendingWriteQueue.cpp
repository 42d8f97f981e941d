/*
 * Keeps unanswered writes in one SQLite table and the last stored write below each parent in
 * another, through statements prepared once in open. open has to succeed first, since the
 * connection, the statements and the database address come from it. Rows enter by append and leave
 * by remove or settle, which the caller may bracket with begin and commit. Both lists are read by
 * one shared row reader, limited to the address given to open.
 */
#include "PendingWriteQueue.h"

#include "WireValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace {
// How long SQLite keeps retrying a lock held by another connection before it gives up as busy.
constexpr int kBusyTimeoutMilliseconds = 5000;

QByteArray encodedPath(const DatabasePath &path)
{
    return path.components().join(QLatin1Char('/')).toUtf8();
}

DatabasePath decodedPath(QByteArrayView text)
{
    return DatabasePath().child(QString::fromUtf8(text));
}

// A JSON document must be an object or an array, so the value travels as a one-item array.
QByteArray encodedValue(const QVariant &value)
{
    return QJsonDocument(QJsonArray{WireValue::toJson(value)}).toJson(QJsonDocument::Compact);
}

QVariant decodedValue(QByteArrayView text)
{
    // Takes the value back out of the one-item array. Text that does not parse gives an empty
    // array, whose item 0 is an undefined JSON value.
    return WireValue::fromJson(QJsonDocument::fromJson(text.toByteArray()).array().at(0));
}
}

PendingWriteQueue::~PendingWriteQueue()
{
    // The statement members are destroyed only after this body; sqlite3_close_v2 accepts open
    // statements and frees the connection once the last is finalized. A null m_db is a no-op.
    sqlite3_close_v2(m_db);
}

std::optional<DatabaseError> PendingWriteQueue::open(const QString &filePath, const QString &databaseAddress)
{
    m_databaseAddress = databaseAddress.toUtf8();
    // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use it at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // The chain stops at the first step that fails, so the error text below belongs to that step.
    // The tables come before the statements, which cannot be prepared against missing tables.
    // AUTOINCREMENT never gives a deleted id again, so ordering by id is the order of storing even
    // after rows have left.
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds) != SQLITE_OK
        || sqlite3_exec(m_db,
                        "PRAGMA journal_mode=WAL;"
                        "PRAGMA synchronous=NORMAL;"
                        "CREATE TABLE IF NOT EXISTS pending_writes ("
                        "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
                        "  database TEXT NOT NULL,"
                        "  action INTEGER NOT NULL,"
                        "  path TEXT NOT NULL,"
                        "  value TEXT NOT NULL"
                        ");"
                        "CREATE TABLE IF NOT EXISTS last_stored_children ("
                        "  database TEXT NOT NULL,"
                        "  parent TEXT NOT NULL,"
                        "  id INTEGER NOT NULL,"
                        "  action INTEGER NOT NULL,"
                        "  path TEXT NOT NULL,"
                        "  value TEXT NOT NULL,"
                        "  PRIMARY KEY (database, parent)"
                        ");",
                        nullptr, nullptr, nullptr) != SQLITE_OK
        || !m_insert.prepare(m_db, "INSERT INTO pending_writes (database, action, path, value) VALUES (?1, ?2, ?3, ?4)")
        || !m_delete.prepare(m_db, "DELETE FROM pending_writes WHERE id = ?1")
        || !m_select.prepare(m_db, "SELECT id, action, path, value FROM pending_writes WHERE database = ?1 ORDER BY id")
        || !m_remember.prepare(m_db, "INSERT OR REPLACE INTO last_stored_children (database, parent, id, action, path, value) "
                                     "SELECT database, ?2, id, action, path, value FROM pending_writes WHERE id = ?1")
        || !m_selectStored.prepare(m_db, "SELECT id, action, path, value FROM last_stored_children WHERE database = ?1 "
                                         "ORDER BY id")) {
        return DatabaseError{DatabaseError::Kind::StorageFailure,
                             QStringLiteral("Cannot open the queue of pending writes \"%1\": %2")
                                 .arg(filePath, QString::fromUtf8(sqlite3_errmsg(m_db)))};
    }
    return std::nullopt;
}

std::optional<qint64> PendingWriteQueue::append(Action action, const DatabasePath &path, const QVariant &value,
                                                DatabaseError *error)
{
    const QByteArray pathText = encodedPath(path);
    const QByteArray valueText = encodedValue(value);
    m_insert.bindText(1, m_databaseAddress);
    // Stored as the enum's number, Set as 0 and Update as 1, so reordering Action would change the
    // meaning of rows already on disk.
    m_insert.bindInt64(2, qint64(action));
    m_insert.bindText(3, pathText);
    m_insert.bindText(4, valueText);
    const bool stored = m_insert.execute();
    if (!stored) {
        *error = failure(QStringLiteral("queue the write to \"%1\"").arg(path.toString()));
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(m_db);
}

bool PendingWriteQueue::begin()
{
    // IMMEDIATE takes the write lock now, so a competing writer makes begin fail rather than a
    // change halfway through.
    return execute("BEGIN IMMEDIATE");
}

bool PendingWriteQueue::commit()
{
    if (execute("COMMIT"))
        return true;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then be refused.
    execute("ROLLBACK");
    return false;
}

bool PendingWriteQueue::remove(qint64 id)
{
    m_delete.bindInt64(1, id);
    return m_delete.execute();
}

bool PendingWriteQueue::settle(qint64 id, const DatabasePath &path)
{
    // A write settled at "a/b/c" is remembered under "a/b" and replaces the one remembered there
    // before.
    m_remember.bindInt64(1, id);
    m_remember.bindText(2, encodedPath(path.parent()));
    m_delete.bindInt64(1, id);
    // The copy reads the row that the delete takes away, so it runs first; when it fails, the
    // delete is skipped and the write stays queued.
    return m_remember.execute() && m_delete.execute();
}

QList<PendingWriteQueue::Entry> PendingWriteQueue::lastStoredChildren()
{
    return rowsOf(m_selectStored);
}

QList<PendingWriteQueue::Entry> PendingWriteQueue::entries()
{
    return rowsOf(m_select);
}

QList<PendingWriteQueue::Entry> PendingWriteQueue::rowsOf(SqliteStatement &select)
{
    QList<Entry> result;
    select.bindText(1, m_databaseAddress);
    while (select.step() == SQLITE_ROW) {
        result.append(Entry{select.columnInt64(0), Action(select.columnInt64(1)), decodedPath(select.columnText(2)),
                            decodedValue(select.columnText(3))});
    }
    select.reset();
    return result;
}

bool PendingWriteQueue::execute(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

DatabaseError PendingWriteQueue::failure(const QString &what) const
{
    return {DatabaseError::Kind::StorageFailure,
            QStringLiteral("Could not %1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db)))};
}
