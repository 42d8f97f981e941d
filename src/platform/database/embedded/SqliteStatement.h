#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement, kept for the life of the connection. Values are only ever bound
// as parameters, never spliced into the SQL text. reset() makes it ready for the next use.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // False when the SQL does not compile; the connection's message tells why.
    bool prepare(sqlite3 *db, const char *sql);

    // Texts are bound without copying: `text` must outlive the statement's next reset().
    void bindText(int index, QByteArrayView text);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Runs a statement that returns no rows; false on error.
    bool execute();
    void reset();

    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    QByteArrayView columnText(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
};
