#include "DatabaseFixture.h"

#include <QProcess>
#include <csignal>

// A process killed outright in the middle of a burst of writes loses none of the writes whose
// completions had run, and leaves no record half-written.
class CrashDurabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterKeepsCompletedWrites();
};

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
