#pragma once

#include "platform/database/DatabaseError.h"
#include "platform/database/DatabasePath.h"
#include "platform/database/SnapshotSource.h"
#include "KeySpan.h"
#include "LeafRowBatch.h"
#include "RecentStrings.h"
#include "SqliteStatement.h"

#include <QStringList>
#include <QVariant>
#include <optional>

struct sqlite3;

// The database tree in one SQLite file, one row per leaf keyed by the leaf's full path
// ("/a/b/c", UTF-8). Keys cannot contain "/", so the leaves of a subtree are exactly the rows
// whose path is the node's path or starts with it plus "/": one index range. Reading, replacing
// or removing a subtree therefore touches that subtree's rows only. A node never holds a leaf
// and children at once.
//
// Writes run inside begin()/commit(): a transaction holds one write or a group of writes that
// become durable together (see EmbeddedBackend), all of it or nothing.
//
// Durability: WAL journal with synchronous=FULL: a commit returns after the WAL file is synced
// to the disk, so a committed write survives the process being killed and the machine losing
// power. The page writes into the WAL alone would already survive a killed process.
//
// Not thread-safe: the embedded backend uses it from its one worker thread.
class SqliteTreeStore
{
public:
    struct ReadResult
    {
        QVariant value;
        std::optional<DatabaseError> error;
    };

    SqliteTreeStore() = default;
    ~SqliteTreeStore();
    SqliteTreeStore(const SqliteTreeStore &) = delete;
    SqliteTreeStore &operator=(const SqliteTreeStore &) = delete;

    std::optional<DatabaseError> open(const QString &filePath);

    std::optional<DatabaseError> begin();
    // Replaces the node at `path` with the normalised `value` (null removes it). Only inside a
    // transaction; after a failure the transaction must be rolled back.
    std::optional<DatabaseError> replace(const DatabasePath &path, const QVariant &value);
    // Makes the transaction's writes durable; on failure none of them is kept.
    std::optional<DatabaseError> commit();
    void rollback();

    // Reads see the writes of an open transaction.
    ReadResult read(const DatabasePath &path);

    struct ChildListing
    {
        QVariant leaf;          // the node's value when it is a leaf
        QStringList childKeys;  // otherwise its children's keys, in byte order; none when missing
        std::optional<DatabaseError> error;
    };
    // What read() would give, without reading below the node's children: one index seek per
    // child, however large the children are.
    ChildListing listChildren(const DatabasePath &path);

    // Hands the leaves of the children of the node at `path` to `receiver` in the byte order of
    // their rows' paths (each child's leaves together; a key that another key extends may come
    // after it): one pass over the node's rows, holding a few batches of rows at a time, which a
    // second thread hands on while this one reads the next (LeafRowPipe). `progress` hears the
    // share of the node read, from where the current key lies between the first and the last
    // (KeySpan). `receiver` must not use this store.
    std::optional<DatabaseError> readChildLeaves(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                 const SnapshotSource::Progress &progress);

    // Starts a read transaction that stays open until the store closes: from the first read on,
    // every read sees the database as it stood then, whatever other connections write.
    std::optional<DatabaseError> beginSnapshot();

    // How this connection makes a commit durable, as SQLite reports it: the journal mode
    // ("wal") and the synchronous level (2 is FULL); empty and -1 when they cannot be read.
    struct Durability
    {
        QString journalMode;
        int synchronous = -1;
    };
    Durability durability();

private:
    enum class LeafType { Text = 0, Integer = 1, Real = 2, Boolean = 3 };

    bool prepareStatements();
    bool applyReplace(const QByteArray &path, const QVariant &value);
    bool removeSubtree(const QByteArray &path);
    bool insertTree(const QByteArray &path, const QVariant &value);
    bool insertLeaf(const QByteArray &path, const QVariant &value);
    // False on a read error; `leaf` stays null when the node is not a leaf.
    bool readLeaf(const QByteArray &path, QVariant &leaf);
    // The number of rows in [start, end), or none on a read error.
    std::optional<KeySpan> childKeySpan(const QByteArray &start, const QByteArray &end);
    static std::optional<QByteArray> rangeEdge(SqliteStatement &statement, const QByteArray &start, const QByteArray &end);
    QVariant leafValue(const SqliteStatement &row, int typeColumn, int valueColumn);
    static void appendLeaf(LeafRowBatch &batch, QByteArrayView relativePath, const SqliteStatement &row, int typeColumn,
                           int valueColumn);
    DatabaseError failure(const QString &action) const;

    sqlite3 *m_db = nullptr;
    std::optional<DatabaseError> m_openError;
    SqliteStatement m_begin, m_beginSnapshot, m_commit, m_rollback;
    SqliteStatement m_selectLeaf, m_selectRange, m_firstInRange, m_lastInRange, m_selectNext, m_deleteLeaf, m_deleteRange, m_insert;
    RecentStrings m_readTexts;
};
