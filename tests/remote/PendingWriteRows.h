#pragma once

#include <QString>
#include <sqlite3.h>

// How many writes wait in a queue file of pending writes, read the way an inspector would read
// it: straight from the file, apart from the client that owns it. `pathPattern` (SQL LIKE) counts
// only the writes to matching paths, such as the point records of routes.
inline qint64 pendingWriteRows(const QString &queueFile, const char *pathPattern = "%")
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(queueFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM pending_writes WHERE path LIKE ?1", -1, &count, nullptr);
    sqlite3_bind_text(count, 1, pathPattern, -1, SQLITE_STATIC);
    const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}
