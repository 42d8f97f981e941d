#include "SqliteTreeStore.h"

#include "ChildKey.h"
#include "LeafRowPipe.h"
#include "TreeBuilder.h"
#include "platform/foundation/DurableFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMilliseconds = 5000; // another process (the command line) may be writing

// What every connection sets up; the table only where it is missing.
constexpr const char *kSetUp = "PRAGMA journal_mode=WAL;"
                               "PRAGMA synchronous=FULL;"
                               // No memory map: a read through one is no faster here, and every
                               // page it touches counts as the app's memory (a long route's read
                               // added 260 MB to what the system shows for the app).
                               "PRAGMA mmap_size=0;"
                               "CREATE TABLE IF NOT EXISTS nodes ("
                               "  path TEXT PRIMARY KEY NOT NULL,"
                               "  type INTEGER NOT NULL,"
                               "  value NOT NULL"
                               ") WITHOUT ROWID;";

QString openFailure(const QString &filePath, const QString &why)
{
    return QStringLiteral("Cannot open the database file \"%1\": %2").arg(filePath, why);
}

void removeWithJournal(const QString &filePath)
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(filePath + QLatin1String(suffix));
}

// A new database is made under a temporary name and renamed into place once it holds its table,
// so the file is never seen empty: an empty (0-byte) database file is damage, not a first start.
std::optional<QString> createFile(const QString &filePath)
{
    const QString temporary = filePath + QStringLiteral(".new");
    removeWithJournal(temporary);
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    std::optional<QString> error;
    if (sqlite3_open_v2(temporary.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK
        || sqlite3_exec(db, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    // Closing the last connection moves the table from the journal into the file itself.
    if (sqlite3_close(db) != SQLITE_OK && !error)
        error = QStringLiteral("cannot close the new database");
    if (!error && !QFile::rename(temporary, filePath))
        error = QStringLiteral("cannot rename the new database into place");
    if (error)
        removeWithJournal(temporary);
    return error;
}

// A note beside the database file that this folder holds one, so that a lost file is told apart
// from a first start: without it a deleted database would open as an empty archive.
QString heldNotePath(const QString &filePath)
{
    return filePath + QStringLiteral(".held");
}

// Written once the file exists; a folder from before the note gets it at its next open. A note
// that cannot be written only costs that protection, so it is logged, not fatal.
void noteHeld(const QString &filePath)
{
    const QString note = heldNotePath(filePath);
    if (QFileInfo::exists(note))
        return;
    const QByteArray text = QStringLiteral("This folder holds the database \"%1\" (noted %2). Remove this note only "
                                           "to start over with an empty database.\n")
                                .arg(QFileInfo(filePath).fileName(), QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                                .toUtf8();
    if (const std::optional<QString> error = DurableFile::replace(note, text))
        qWarning("cannot write \"%s\": %s", qUtf8Printable(note), qUtf8Printable(*error));
}

// Makes the database file where there is none; why the file cannot be the database, or nothing.
std::optional<QString> prepareFile(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (!file.exists() && QFileInfo::exists(heldNotePath(filePath)))
        return QStringLiteral("it is missing, but this data directory held it (\"%1\" says so), so its routes are "
                              "gone; put the file back from a backup, or remove that note to start with an empty "
                              "database").arg(heldNotePath(filePath));
    if (!file.exists()) {
        if (std::optional<QString> error = createFile(filePath))
            return error;
    } else if (file.isFile() && file.size() == 0) {
        return QStringLiteral(
            "it is empty (0 bytes), so its data is gone; move it aside to start with an empty database");
    }
    noteHeld(filePath);
    return std::nullopt;
}

QByteArray encodedPath(const DatabasePath &path)
{
    QByteArray encoded;
    for (const QString &key : path.components())
        encoded += '/' + key.toUtf8();
    return encoded;
}

// Rows strictly below `path` have paths in [path + "/", path + "0"): "0" follows "/" in ASCII.
QByteArray rangeStart(const QByteArray &path) { return path + '/'; }
QByteArray rangeEnd(const QByteArray &path) { return path + '0'; }
}

SqliteTreeStore::~SqliteTreeStore()
{
    // The statements are finalised after this body runs; close_v2 waits for them.
    sqlite3_close_v2(m_db);
}

std::optional<DatabaseError> SqliteTreeStore::open(const QString &filePath)
{
    if (auto problem = prepareFile(filePath)) {
        m_openError = DatabaseError{DatabaseError::Kind::StorageFailure, openFailure(filePath, *problem)};
        return m_openError;
    }
    // Never made here: a file that went missing since is an error, not an empty database.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(filePath.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK
        || sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds) != SQLITE_OK
        || sqlite3_exec(m_db, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK || !prepareStatements()) {
        m_openError = DatabaseError{DatabaseError::Kind::StorageFailure,
                                    openFailure(filePath, QString::fromUtf8(sqlite3_errmsg(m_db)))};
    }
    return m_openError;
}

bool SqliteTreeStore::prepareStatements()
{
    return m_begin.prepare(m_db, "BEGIN IMMEDIATE")
        && m_beginSnapshot.prepare(m_db, "BEGIN DEFERRED")
        && m_commit.prepare(m_db, "COMMIT")
        && m_rollback.prepare(m_db, "ROLLBACK")
        && m_selectLeaf.prepare(m_db, "SELECT type, value FROM nodes WHERE path = ?1")
        && m_selectRange.prepare(m_db, "SELECT path, type, value FROM nodes WHERE path >= ?1 AND path < ?2 ORDER BY path")
        && m_firstInRange.prepare(m_db, "SELECT path FROM nodes WHERE path >= ?1 AND path < ?2 ORDER BY path LIMIT 1")
        && m_lastInRange.prepare(m_db, "SELECT path FROM nodes WHERE path >= ?1 AND path < ?2 ORDER BY path DESC LIMIT 1")
        && m_selectNext.prepare(m_db, "SELECT path FROM nodes WHERE path > ?1 AND path < ?2 ORDER BY path LIMIT 1")
        && m_deleteLeaf.prepare(m_db, "DELETE FROM nodes WHERE path = ?1")
        && m_deleteRange.prepare(m_db, "DELETE FROM nodes WHERE path >= ?1 AND path < ?2")
        && m_insert.prepare(m_db, "INSERT INTO nodes (path, type, value) VALUES (?1, ?2, ?3)");
}

std::optional<DatabaseError> SqliteTreeStore::begin()
{
    if (m_openError)
        return m_openError;
    if (!m_begin.execute())
        return failure(QStringLiteral("start a write"));
    return std::nullopt;
}

std::optional<DatabaseError> SqliteTreeStore::beginSnapshot()
{
    if (m_openError)
        return m_openError;
    if (!m_beginSnapshot.execute())
        return failure(QStringLiteral("start a read"));
    return std::nullopt;
}

std::optional<DatabaseError> SqliteTreeStore::replace(const DatabasePath &path, const QVariant &value)
{
    if (!applyReplace(encodedPath(path), value))
        return failure(QStringLiteral("write \"%1\"").arg(path.toString()));
    return std::nullopt;
}

std::optional<DatabaseError> SqliteTreeStore::commit()
{
    if (m_commit.execute())
        return std::nullopt;
    DatabaseError error = failure(QStringLiteral("commit"));
    rollback();
    return error;
}

void SqliteTreeStore::rollback()
{
    // SQLite may have rolled back already (after an I/O error, say); nothing is left to undo then.
    if (!sqlite3_get_autocommit(m_db))
        m_rollback.execute();
}

bool SqliteTreeStore::applyReplace(const QByteArray &path, const QVariant &value)
{
    if (!removeSubtree(path))
        return false;
    if (!value.isValid())
        return true;
    // A leaf above the node turns into a map that holds the new value. The nodes above are the
    // prefixes of the path that end before a "/", down to the root's "".
    for (qsizetype end = path.size(); end > 0;) {
        end = path.lastIndexOf('/', end - 1);
        m_deleteLeaf.bindText(1, QByteArrayView(path).first(end));
        if (!m_deleteLeaf.execute())
            return false;
    }
    return insertTree(path, value);
}

bool SqliteTreeStore::removeSubtree(const QByteArray &path)
{
    m_deleteLeaf.bindText(1, path);
    if (!m_deleteLeaf.execute())
        return false;
    const QByteArray start = rangeStart(path), end = rangeEnd(path);
    m_deleteRange.bindText(1, start);
    m_deleteRange.bindText(2, end);
    return m_deleteRange.execute();
}

bool SqliteTreeStore::insertTree(const QByteArray &path, const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantMap)
        return insertLeaf(path, value);
    const QVariantMap members = value.toMap();
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        if (!insertTree(path + '/' + it.key().toUtf8(), it.value()))
            return false;
    }
    return true;
}

bool SqliteTreeStore::insertLeaf(const QByteArray &path, const QVariant &value)
{
    m_insert.bindText(1, path);
    QByteArray text;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        text = value.toString().toUtf8();
        m_insert.bindInt64(2, int(LeafType::Text));
        m_insert.bindText(3, text);
        break;
    case QMetaType::LongLong:
        m_insert.bindInt64(2, int(LeafType::Integer));
        m_insert.bindInt64(3, value.toLongLong());
        break;
    case QMetaType::Double:
        m_insert.bindInt64(2, int(LeafType::Real));
        m_insert.bindDouble(3, value.toDouble());
        break;
    case QMetaType::Bool:
        m_insert.bindInt64(2, int(LeafType::Boolean));
        m_insert.bindInt64(3, value.toBool() ? 1 : 0);
        break;
    default:
        Q_ASSERT_X(false, "SqliteTreeStore", "values reach the store normalised");
        m_insert.reset();
        return false;
    }
    return m_insert.execute();
}

SqliteTreeStore::ReadResult SqliteTreeStore::read(const DatabasePath &path)
{
    if (m_openError)
        return {QVariant(), m_openError};
    const QByteArray encoded = encodedPath(path);
    QVariant leaf;
    if (!readLeaf(encoded, leaf))
        return {QVariant(), failure(QStringLiteral("read \"%1\"").arg(path.toString()))};
    if (leaf.isValid())
        return {leaf, std::nullopt};

    int result = SQLITE_DONE;
    const QByteArray start = rangeStart(encoded), end = rangeEnd(encoded);
    m_selectRange.bindText(1, start);
    m_selectRange.bindText(2, end);
    TreeBuilder builder;
    while ((result = m_selectRange.step()) == SQLITE_ROW)
        builder.addLeaf(m_selectRange.columnText(0).sliced(start.size()), leafValue(m_selectRange, 1, 2));
    m_selectRange.reset();
    if (result != SQLITE_DONE)
        return {QVariant(), failure(QStringLiteral("read \"%1\"").arg(path.toString()))};
    return {builder.take(), std::nullopt};
}

std::optional<DatabaseError> SqliteTreeStore::readChildLeaves(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                              const SnapshotSource::Progress &progress)
{
    // Progress is told once a batch is handed on.
    constexpr qsizetype rowsPerBatch = 16384;
    if (m_openError)
        return m_openError;
    const QByteArray encoded = encodedPath(path);
    const QByteArray start = rangeStart(encoded), end = rangeEnd(encoded);
    std::optional<KeySpan> span;
    if (progress && !(span = childKeySpan(start, end)))
        return failure(QStringLiteral("read \"%1\"").arg(path.toString()));

    m_selectRange.bindText(1, start);
    m_selectRange.bindText(2, end);
    LeafRowPipe pipe(receiver, progress);
    LeafRowBatch batch = pipe.emptyBatch();
    int result = SQLITE_DONE;
    while ((result = m_selectRange.step()) == SQLITE_ROW) {
        const QByteArrayView relative = m_selectRange.columnText(0).sliced(start.size());
        appendLeaf(batch, relative, m_selectRange, 1, 2);
        if (batch.size() < rowsPerBatch)
            continue;
        if (span)
            batch.setShareRead(span->fractionAt(childKeyOf(relative)));
        pipe.push(std::exchange(batch, pipe.emptyBatch()));
    }
    m_selectRange.reset();
    pipe.push(std::move(batch));
    // A child cut short by a failed read is not ended: it is no child that was read.
    pipe.finish(result == SQLITE_DONE);
    if (result != SQLITE_DONE)
        return failure(QStringLiteral("read \"%1\"").arg(path.toString()));
    return std::nullopt;
}

std::optional<KeySpan> SqliteTreeStore::childKeySpan(const QByteArray &start, const QByteArray &end)
{
    const std::optional<QByteArray> first = rangeEdge(m_firstInRange, start, end);
    const std::optional<QByteArray> last = rangeEdge(m_lastInRange, start, end);
    if (!first || !last)
        return std::nullopt;
    const auto childKey = [&](const QByteArray &row) {
        return childKeyOf(QByteArrayView(row).sliced(std::min(start.size(), row.size())));
    };
    return KeySpan(childKey(*first), childKey(*last));
}

// The first or last path of the range (empty when there is none); none when the read fails.
std::optional<QByteArray> SqliteTreeStore::rangeEdge(SqliteStatement &statement, const QByteArray &start,
                                                     const QByteArray &end)
{
    statement.bindText(1, start);
    statement.bindText(2, end);
    const int result = statement.step();
    std::optional<QByteArray> path;
    if (result == SQLITE_ROW)
        path = statement.columnText(0).toByteArray();
    else if (result == SQLITE_DONE)
        path = QByteArray();
    statement.reset();
    return path;
}

SqliteTreeStore::ChildListing SqliteTreeStore::listChildren(const DatabasePath &path)
{
    ChildListing listing;
    if (m_openError) {
        listing.error = m_openError;
        return listing;
    }
    const QByteArray encoded = encodedPath(path);
    const QByteArray start = rangeStart(encoded), end = rangeEnd(encoded);
    bool ok = readLeaf(encoded, listing.leaf);
    // Each step finds the first row past the children seen so far, takes its child key, and
    // then skips that child's rows: past its own row for a leaf, past "key/" followed by a byte
    // that UTF-8 never uses for a map. Keys sharing a prefix ("k!", "k") sort before "k/", so
    // the skip passes no row of another child.
    for (QByteArray after = start; ok && !listing.leaf.isValid();) {
        m_selectNext.bindText(1, after);
        m_selectNext.bindText(2, end);
        const int result = m_selectNext.step();
        if (result != SQLITE_ROW) {
            ok = result == SQLITE_DONE;
            m_selectNext.reset();
            break;
        }
        const QByteArray row = m_selectNext.columnText(0).toByteArray();
        m_selectNext.reset();
        const QByteArrayView relative = QByteArrayView(row).sliced(start.size());
        const QByteArrayView key = childKeyOf(relative);
        listing.childKeys.append(QString::fromUtf8(key));
        after = key.size() == relative.size() ? row : start + key.toByteArray() + "/\xff";
    }
    if (!ok)
        listing.error = failure(QStringLiteral("read \"%1\"").arg(path.toString()));
    return listing;
}

bool SqliteTreeStore::readLeaf(const QByteArray &path, QVariant &leaf)
{
    m_selectLeaf.bindText(1, path);
    const int result = m_selectLeaf.step();
    if (result == SQLITE_ROW)
        leaf = leafValue(m_selectLeaf, 0, 1);
    m_selectLeaf.reset();
    return result == SQLITE_ROW || result == SQLITE_DONE;
}

void SqliteTreeStore::appendLeaf(LeafRowBatch &batch, QByteArrayView relativePath, const SqliteStatement &row,
                                 int typeColumn, int valueColumn)
{
    switch (LeafType(row.columnInt64(typeColumn))) {
    case LeafType::Text: return batch.appendText(relativePath, row.columnText(valueColumn));
    case LeafType::Integer:
        return batch.appendNumber(relativePath, LeafRowBatch::Type::Integer, row.columnInt64(valueColumn), 0);
    case LeafType::Real: return batch.appendNumber(relativePath, LeafRowBatch::Type::Real, 0, row.columnDouble(valueColumn));
    case LeafType::Boolean:
        return batch.appendNumber(relativePath, LeafRowBatch::Type::Boolean, row.columnInt64(valueColumn), 0);
    }
    batch.appendNumber(relativePath, LeafRowBatch::Type::Unknown, 0, 0);
}

QVariant SqliteTreeStore::leafValue(const SqliteStatement &row, int typeColumn, int valueColumn)
{
    switch (LeafType(row.columnInt64(typeColumn))) {
    case LeafType::Text: return m_readTexts.fromUtf8(row.columnText(valueColumn));
    case LeafType::Integer: return row.columnInt64(valueColumn);
    case LeafType::Real: return row.columnDouble(valueColumn);
    case LeafType::Boolean: return row.columnInt64(valueColumn) != 0;
    }
    return {};
}

DatabaseError SqliteTreeStore::failure(const QString &action) const
{
    return DatabaseError{DatabaseError::Kind::StorageFailure,
                         QStringLiteral("Could not %1: %2").arg(action, QString::fromUtf8(sqlite3_errmsg(m_db)))};
}

SqliteTreeStore::Durability SqliteTreeStore::durability()
{
    Durability durability;
    SqliteStatement journal;
    if (journal.prepare(m_db, "PRAGMA journal_mode") && journal.step() == SQLITE_ROW)
        durability.journalMode = QString::fromUtf8(journal.columnText(0).toByteArray());
    SqliteStatement synchronous;
    if (synchronous.prepare(m_db, "PRAGMA synchronous") && synchronous.step() == SQLITE_ROW)
        durability.synchronous = int(synchronous.columnInt64(0));
    return durability;
}
