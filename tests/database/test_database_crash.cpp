#include "DatabaseFixture.h"
#include "platform/database/embedded/SqliteTreeStore.h"

#include <QProcess>
#include <csignal>
#include <sqlite3.h>

namespace {
// The text stored at `path` as another connection to `file` sees it: only what is committed.
QString committedLeaf(const QString &file, const QByteArray &path)
{
    sqlite3 *db = nullptr;
    QString value;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT value FROM nodes WHERE path = ?1", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_bind_text(query, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close_v2(db);
    return value;
}
}

// A write's completion means the write is on the disk: a process killed outright in the middle
// of a burst of writes loses none of the writes whose completions had run, and leaves no record
// half-written.
class CrashDurabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void completionRunsAfterTheCommit();
    void commitsAreSyncedToTheDisk();
    void killedWriterKeepsCompletedWrites();
};

// Another connection already reads the value when its completion runs.
void CrashDurabilityTest::completionRunsAfterTheCommit()
{
    DatabaseFixture db;
    const QString file = db.dataDirectory.filePath(QStringLiteral("database.sqlite"));
    QString seenInCompletion = QStringLiteral("completion never ran");
    bool done = false;
    db.root().child("k1").child("name").setValue(QStringLiteral("Trip"), [&](std::optional<DatabaseError> error) {
        seenInCompletion = error ? error->message : committedLeaf(file, "/k1/name");
        done = true;
    });
    QVERIFY(runMainQueueUntil([&] { return done; }, 10000));
    QCOMPARE(seenInCompletion, QStringLiteral("Trip"));
}

// A killed process keeps even unsynced WAL pages in the page cache, so the kill below cannot
// tell a synced commit from an unsynced one: the store's own connection says how it commits.
void CrashDurabilityTest::commitsAreSyncedToTheDisk()
{
    QTemporaryDir directory;
    SqliteTreeStore store;
    QVERIFY(!store.open(directory.filePath(QStringLiteral("tree.sqlite"))));
    const SqliteTreeStore::Durability durability = store.durability();
    QCOMPARE(durability.journalMode, QStringLiteral("wal"));
    QCOMPARE(durability.synchronous, 2); // FULL: the WAL is synced at every commit
}

void CrashDurabilityTest::killedWriterKeepsCompletedWrites()
{
    constexpr int kWrites = 200000;
    constexpr int kKillAfter = 3000;
    QTemporaryDir directory;

    QProcess writer;
    writer.start(QStringLiteral(WRITE_BURST_PATH), {directory.path(), QString::number(kWrites)});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));

    QList<int> completed;
    QByteArray pending;
    while (completed.size() < kKillAfter && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(10000);
        pending += writer.readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype end = pending.indexOf('\n');
            completed.append(pending.left(end).toInt());
            pending.remove(0, end + 1);
        }
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QVERIFY2(completed.size() >= kKillAfter, writer.readAllStandardError().constData());
    // Lines printed but not yet read when the kill landed are not counted: we only know of these.

    DataDirectory::setPath(directory.path());
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    const QVariantMap stored = DatabaseFixture::read(Database::database()->reference().child("burst")).toMap();
    QVERIFY2(stored.size() < kWrites, "the writer finished before it was killed");
    for (int index : completed) {
        const QVariantMap record = stored.value(QString::number(index)).toMap();
        QVERIFY2(record.value("Order").toInt() == index, qPrintable(QString("write %1 was lost").arg(index)));
    }
    for (const QVariant &record : stored)
        QCOMPARE(record.toMap().size(), 5);
}

QTEST_GUILESS_MAIN(CrashDurabilityTest)
#include "test_database_crash.moc"
