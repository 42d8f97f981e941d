#pragma once

#include "platform/database/DatabaseError.h"
#include "platform/database/DatabasePath.h"
#include "SqliteStatement.h"

#include <QVariant>
#include <optional>

struct sqlite3;

// The database tree in one SQLite file, one row per leaf keyed by the leaf's full path
// ("/a/b/c", UTF-8). Keys cannot contain "/", so the leaves of a subtree are exactly the rows
// whose path is the node's path or starts with it plus "/": one index range. Reading, replacing
// or removing a subtree therefore touches that subtree's rows only. A node never holds a leaf
// and children at once.
//
// Durability: WAL journal with synchronous=NORMAL. A commit has written its pages into the WAL
// file through the operating system before it returns, so a write whose completion has run
// survives the process being killed at any moment. Only a crash of the whole machine can undo
// the last commits, and never leaves a half-applied one.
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

    // Replaces the node at `path` with the normalised `value` (null removes it) in one
    // transaction: all of it is stored, or nothing.
    std::optional<DatabaseError> replace(const DatabasePath &path, const QVariant &value);
    ReadResult read(const DatabasePath &path);

private:
    enum class LeafType { Text = 0, Integer = 1, Real = 2, Boolean = 3 };

    bool prepareStatements();
    bool applyReplace(const QByteArray &path, const DatabasePath &node, const QVariant &value);
    bool removeSubtree(const QByteArray &path);
    bool insertTree(const QByteArray &path, const QVariant &value);
    bool insertLeaf(const QByteArray &path, const QVariant &value);
    static QVariant leafValue(const SqliteStatement &row, int typeColumn, int valueColumn);
    DatabaseError failure(const QString &action, const DatabasePath &path) const;

    sqlite3 *m_db = nullptr;
    std::optional<DatabaseError> m_openError;
    SqliteStatement m_begin, m_commit, m_rollback;
    SqliteStatement m_selectLeaf, m_selectRange, m_deleteLeaf, m_deleteRange, m_insert;
};
