/*
 * Carries one compiled SQLite statement through repeated rounds of binding, stepping, reading
 * columns and resetting; execute() does the stepping and resetting in one call.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

bool SqliteStatement::prepare(sqlite3 *db, const char *sql)
{
    // Finalising null does nothing, so a first prepare() needs no special case.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) == SQLITE_OK;
}

void SqliteStatement::bindText(int index, QByteArrayView text)
{
    // An empty view may carry no pointer at all, which SQLite would bind as NULL, not as "".
    const char *data = text.data() ? text.data() : "";
    sqlite3_bind_text(m_statement, index, data, int(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt64(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bindDouble(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

int SqliteStatement::step()
{
    return sqlite3_step(m_statement);
}

bool SqliteStatement::execute()
{
    // A returned row counts as failure here.
    const int result = step();
    reset();
    return result == SQLITE_DONE;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset() keeps the bindings, so without this the statement would still point at the
    // caller's old texts.
    sqlite3_clear_bindings(m_statement);
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArrayView SqliteStatement::columnText(int column) const
{
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // change the byte count. The view ends with the next step() or reset().
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}
