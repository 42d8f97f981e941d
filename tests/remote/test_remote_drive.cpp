#include "PendingWriteRows.h"
#include "RemotePeers.h"
#include "TcpRelay.h"
#include "platform/foundation/DispatchQueue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>

namespace {
const QString kDemoDrive = QStringLiteral(TACHORA_SOURCE_DIR "/resources/drives/demo.nmea");
constexpr int kProcessTimeoutMs = 180000;

// Runs the app with the test's event loop turning (the relay lives on it); stdout, or empty
// when it failed.
QByteArray runTachora(const QString &dataDir, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    runMainQueueUntil([&] { return process.state() == QProcess::NotRunning; }, kProcessTimeoutMs);
    const int code = process.state() == QProcess::NotRunning ? process.exitCode() : -1;
    if (exitCode)
        *exitCode = code;
    return code == 0 ? process.readAllStandardOutput() : QByteArray();
}

QStringList driveArguments(const QString &speedup)
{
    return {QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("nmea:") + kDemoDrive,
            QStringLiteral("--speedup"), speedup, QStringLiteral("--record"), QStringLiteral("Trip")};
}

QString installKey(const QString &dataDir, const QString &databaseUrl)
{
    const QByteArray info = runTachora(dataDir, {QStringLiteral("--database"), databaseUrl, QStringLiteral("info")});
    return QJsonDocument::fromJson(info).object().value(QStringLiteral("installKey")).toString();
}

// The records of the only route in `recordList`, ordered by "Order".
QList<QJsonObject> routeRecords(const QJsonObject &recordList)
{
    if (recordList.size() != 1)
        return {};
    QList<QJsonObject> records;
    for (const QJsonValue &record : recordList.begin()->toObject())
        records << record.toObject();
    std::sort(records.begin(), records.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("Order")).toInt() < b.value(QStringLiteral("Order")).toInt();
    });
    return records;
}

// True when the orders run 1, 2, ... n: no record is missing and none is there twice.
bool ordersAreComplete(const QList<QJsonObject> &records)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].value(QStringLiteral("Order")).toInt() != i + 1)
            return false;
    }
    return !records.isEmpty();
}
}

// The app itself against firebase-server: a recorded drive stores what the embedded backend
// stores, the archive commands print the same, and outages or a kill lose no record.
class RemoteDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_DATABASE_PEER();
        QVERIFY(!runTachora(m_embedded.path(), driveArguments(QStringLiteral("0"))).isEmpty());
        const QJsonObject root = QJsonDocument::fromJson(runTachora(m_embedded.path(), {QStringLiteral("db"), QStringLiteral("get"), QStringLiteral("/")})).object();
        m_embeddedRecords = routeRecords(root.begin()->toObject().value(QStringLiteral("RecordList")).toObject());
        QVERIFY(m_embeddedRecords.size() > 20);
    }

    void init() { QVERIFY(m_server.start()); }
    void cleanup() { m_server.stop(); }

    void aDriveStoresWhatTheEmbeddedBackendStores()
    {
        QTemporaryDir remote;
        const QStringList database{QStringLiteral("--database"), m_server.url()};
        QVERIFY(!runTachora(remote.path(), database + driveArguments(QStringLiteral("0"))).isEmpty());
        const QString key = installKey(remote.path(), m_server.url());
        QCOMPARE(key.size(), 20);
        const QJsonObject stored = m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList")).toObject();
        QCOMPARE(routeRecords(stored), m_embeddedRecords);
        QCOMPARE(stored.begin().key(), QJsonDocument::fromJson(runTachora(m_embedded.path(), {QStringLiteral("db"), QStringLiteral("get"), QStringLiteral("/")}))
                                           .object().begin()->toObject().value(QStringLiteral("RecordList")).toObject().begin().key());

        for (const QStringList &command : {QStringList{QStringLiteral("routes")}, QStringList{QStringLiteral("route"), QStringLiteral("0")}}) {
            const QByteArray embedded = runTachora(m_embedded.path(), command);
            QVERIFY(!embedded.isEmpty());
            QCOMPARE(runTachora(remote.path(), database + command), embedded);
        }
    }

    void anOutageInTheMiddleOfARecordingLosesNothing()
    {
        TcpRelay relay(m_server.port());
        const quint16 port = RemotePeers::freePort();
        QVERIFY(relay.open(port));
        QTemporaryDir data;
        QProcess drive;
        drive.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drive.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--database"),
                                                                m_server.url(port)} + driveArguments(QStringLiteral("40")));
        runMainQueueFor(3000);
        relay.cut();      // about two minutes of the drive go by without a connection
        runMainQueueFor(3500);
        QVERIFY(relay.open(port));
        QVERIFY(runMainQueueUntil([&] { return drive.state() == QProcess::NotRunning; }, kProcessTimeoutMs));
        QCOMPARE(drive.exitCode(), 0);

        const QString key = installKey(data.path(), m_server.url());
        const QList<QJsonObject> records = routeRecords(m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList")).toObject());
        QVERIFY(ordersAreComplete(records));
        QCOMPARE(records.size(), m_embeddedRecords.size());
    }

    void writesQueuedBeforeAKillArriveAfterTheRestart()
    {
        const quint16 port = RemotePeers::freePort(); // nothing listens there yet
        QTemporaryDir data;
        QProcess drive;
        drive.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--database"),
                                                                m_server.url(port)} + driveArguments(QStringLiteral("40")));
        QByteArray printed;
        QVERIFY(runMainQueueUntil([&] {
            printed += drive.readAllStandardOutput();
            return printed.count('\n') >= 80;
        }, 60000));
        ::kill(pid_t(drive.processId()), SIGKILL);
        QVERIFY(drive.waitForFinished());
        const qint64 queued = pendingWriteRows(QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite")));
        QVERIFY2(queued > 5, qPrintable(QString::number(queued)));

        TcpRelay relay(m_server.port());
        QVERIFY(relay.open(port));
        // Any start sends the queue; a write made after it is answered after all of it.
        const QString key = installKey(data.path(), m_server.url(port));
        int exitCode = -1;
        runTachora(data.path(), {QStringLiteral("--database"), m_server.url(port), QStringLiteral("db"), QStringLiteral("set"),
                                 key + QStringLiteral("/probe"), QStringLiteral("true")}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(pendingWriteRows(QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite"))), 0);
        const QList<QJsonObject> records = routeRecords(m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList")).toObject());
        QVERIFY(ordersAreComplete(records));
        QCOMPARE(records.size(), queued);
    }

private:
    DatabaseServerPeer m_server;
    QTemporaryDir m_embedded;
    QList<QJsonObject> m_embeddedRecords;
};

QTEST_GUILESS_MAIN(RemoteDriveTest)
#include "test_remote_drive.moc"
