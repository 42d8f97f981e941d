#include "PendingWriteRows.h"
#include "RemotePeers.h"
#include "TcpRelay.h"
#include "platform/auth/AnonymousAccountClient.h"
#include "platform/auth/StoredRefreshToken.h"
#include "platform/foundation/DispatchQueue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>

namespace {
// The queued writes of routes' point records (their summaries are queued beside them).
constexpr const char *kPointPaths = "%/RecordList/%";

const QString kDemoDrive = QStringLiteral(TACHORA_SOURCE_DIR "/resources/drives/demo.nmea");
constexpr int kProcessTimeoutMs = 180000;

// Runs the app with the test's event loop turning (the relay lives on it); stdout, or empty
// when it failed. Its stderr goes to `errors` when given, else to the test's.
QByteArray runTachora(const QString &dataDir, const QStringList &arguments, int *exitCode = nullptr,
                      QByteArray *errors = nullptr)
{
    QProcess process;
    if (!errors)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), dataDir} + arguments);
    runMainQueueUntil([&] { return process.state() == QProcess::NotRunning; }, kProcessTimeoutMs);
    const int code = process.state() == QProcess::NotRunning ? process.exitCode() : -1;
    if (exitCode)
        *exitCode = code;
    if (errors)
        *errors = process.readAllStandardError();
    return code == 0 ? process.readAllStandardOutput() : QByteArray();
}

QStringList driveArguments(const QString &speedup)
{
    return {QStringLiteral("drive"), QStringLiteral("--gps"), QStringLiteral("nmea:") + kDemoDrive,
            QStringLiteral("--speedup"), speedup, QStringLiteral("--record"), QStringLiteral("Trip")};
}

QString installKey(const QString &dataDir, const QStringList &hosted)
{
    const QByteArray info = runTachora(dataDir, hosted + QStringList{QStringLiteral("info")});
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

Q_DECLARE_METATYPE(TcpRelay::Hold)

// The app itself against firebase-server: a recorded drive stores what the embedded backend
// stores, the archive commands print the same, and outages or a kill lose no record.
class RemoteDriveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SKIP_WITHOUT_AUTH_PEERS();
        QVERIFY(m_auth.start());
        QVERIFY(!runTachora(m_embedded.path(), driveArguments(QStringLiteral("0"))).isEmpty());
        const QJsonObject root = QJsonDocument::fromJson(runTachora(m_embedded.path(), {QStringLiteral("db"), QStringLiteral("get"), QStringLiteral("/")})).object();
        m_embeddedRecords = routeRecords(root.begin()->toObject().value(QStringLiteral("RecordList")).toObject());
        QVERIFY(m_embeddedRecords.size() > 20);
    }

    void init() { QVERIFY(m_server.start(QStringLiteral(TACHORA_RULES_FILE))); }
    void cleanup() { m_server.stop(); }

    void aDriveStoresWhatTheEmbeddedBackendStores()
    {
        QTemporaryDir remote;
        const QStringList database = hosted();
        QVERIFY(!runTachora(remote.path(), database + driveArguments(QStringLiteral("0"))).isEmpty());
        const QString key = installKey(remote.path(), hosted());
        QCOMPARE(key.size(), 20);
        const QJsonObject stored = m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList"), 0, ownerToken(remote.path())).toObject();
        QCOMPARE(routeRecords(stored), m_embeddedRecords);
        QCOMPARE(stored.begin().key(), QJsonDocument::fromJson(runTachora(m_embedded.path(), {QStringLiteral("db"), QStringLiteral("get"), QStringLiteral("/")}))
                                           .object().begin()->toObject().value(QStringLiteral("RecordList")).toObject().begin().key());

        for (const QStringList &command : {QStringList{QStringLiteral("routes")}, QStringList{QStringLiteral("route"), QStringLiteral("0")}}) {
            const QByteArray embedded = runTachora(m_embedded.path(), command);
            QVERIFY(!embedded.isEmpty());
            QCOMPARE(runTachora(remote.path(), database + command), embedded);
        }
    }

    // Over the hosted database the list reads the routes' keys, which brings every point with
    // them, only until every route has its summary; from then on it goes by the summaries.
    void theHostedListGoesByTheSummariesOnceEveryRouteHasOne()
    {
        QTemporaryDir remote;
        const QStringList database = hosted();
        QVERIFY(!runTachora(remote.path(), database + driveArguments(QStringLiteral("0"))).isEmpty());
        const QString key = installKey(remote.path(), hosted());
        const QJsonArray listed = QJsonDocument::fromJson(runTachora(remote.path(), database + QStringList{QStringLiteral("routes")})).array();
        QCOMPARE(listed.size(), 1);

        // The points go behind the list's back; the summary stays, and so does the row.
        const QString route = m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList"), 0, ownerToken(remote.path()))
                                  .toObject().begin().key();
        int removed = -1;
        runTachora(remote.path(), database + QStringList{QStringLiteral("db"), QStringLiteral("remove"),
                                                         key + QStringLiteral("/RecordList/") + route}, &removed);
        QCOMPARE(removed, 0);
        QCOMPARE(QJsonDocument::fromJson(runTachora(remote.path(), database + QStringList{QStringLiteral("routes")})).array(), listed);
    }

    void anOutageWithPointsInFlightLosesAndRepeatsNothing_data()
    {
        QTest::addColumn<TcpRelay::Hold>("held");
        QTest::newRow("stored, answers lost") << TcpRelay::Hold::Answers;
        QTest::newRow("never reached the server") << TcpRelay::Hold::Everything;
    }

    // The link goes down while points are on their way: the relay holds them back before the cut,
    // either after the server stored them (only the answers are lost) or before it got them. The
    // queue tells when they are in flight: sent since the hold and still unanswered. The link
    // comes back once more points were recorded offline; every point arrives, once.
    void anOutageWithPointsInFlightLosesAndRepeatsNothing()
    {
        QFETCH(TcpRelay::Hold, held);
        TcpRelay relay(m_server.port());
        const quint16 port = RemotePeers::freePort();
        QVERIFY(relay.open(port));
        QTemporaryDir data;
        const QString queueFile = QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite"));
        const auto pointsUnanswered = [&] { return pendingWriteRows(queueFile, kPointPaths); };
        QProcess drive;
        drive.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        drive.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), data.path()} + hosted(port) + driveArguments(QStringLiteral("40")));
        QByteArray printed;
        QVERIFY(runMainQueueUntil([&] {
            printed += drive.readAllStandardOutput();
            return printed.count('\n') >= 10;
        }, 60000));

        relay.hold(held);
        QVERIFY(runMainQueueUntil([&] { return pointsUnanswered() >= 3 && relay.requestBytesSinceHold() > 0; }, 60000));
        const qint64 inFlight = pointsUnanswered();
        relay.cut();
        QVERIFY(runMainQueueUntil([&] { return pointsUnanswered() >= inFlight + 3; }, 60000));
        QVERIFY(drive.state() == QProcess::Running);
        QVERIFY(relay.open(port));
        QVERIFY(runMainQueueUntil([&] { return drive.state() == QProcess::NotRunning; }, kProcessTimeoutMs));
        QCOMPARE(drive.exitCode(), 0);

        const QString key = installKey(data.path(), hosted());
        const QList<QJsonObject> records = routeRecords(m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList"), 0, ownerToken(data.path())).toObject());
        QVERIFY(ordersAreComplete(records));
        QCOMPARE(records.size(), m_embeddedRecords.size());
    }

    void writesQueuedBeforeAKillArriveAfterTheRestart()
    {
        const quint16 port = RemotePeers::freePort(); // nothing listens there yet
        QTemporaryDir data;
        QProcess drive;
        drive.start(QStringLiteral(TACHORA_BINARY), QStringList{QStringLiteral("--data-dir"), data.path()} + hosted(port) + driveArguments(QStringLiteral("40")));
        QByteArray printed;
        QVERIFY(runMainQueueUntil([&] {
            printed += drive.readAllStandardOutput();
            return printed.count('\n') >= 80;
        }, 60000));
        ::kill(pid_t(drive.processId()), SIGKILL);
        QVERIFY(drive.waitForFinished());
        // The route's summaries wait beside its points; the points are what is counted here.
        const qint64 queued = pendingWriteRows(QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite")), kPointPaths);
        QVERIFY2(queued > 5, qPrintable(QString::number(queued)));

        TcpRelay relay(m_server.port());
        QVERIFY(relay.open(port));
        // Any start sends the queue; a write made after it is answered after all of it.
        const QString key = installKey(data.path(), hosted(port));
        int exitCode = -1;
        runTachora(data.path(), hosted(port) + QStringList{QStringLiteral("db"), QStringLiteral("set"), key + QStringLiteral("/probe"),
                                                           QStringLiteral("true")}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(pendingWriteRows(QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite"))), 0);
        const QList<QJsonObject> records = routeRecords(m_server.readWithJavaScriptClient(key + QStringLiteral("/RecordList"), 0, ownerToken(data.path())).toObject());
        QVERIFY(ordersAreComplete(records));
        QCOMPARE(records.size(), queued);
    }

    // A recording left running goes on offline: each point is queued as it is recorded and
    // numbered on from what this installation holds (the first run's points are all answered
    // and gone from the queue). The drive's last line and info tell what waits; the next start
    // with the link back delivers the whole route, numbered 1..n.
    void aRecordingResumedOfflineQueuesEveryPointAndSaysSo()
    {
        TcpRelay relay(m_server.port());
        const quint16 port = RemotePeers::freePort();
        QVERIFY(relay.open(port));
        QTemporaryDir data;
        const QStringList database = hosted(port);
        QVERIFY(!runTachora(data.path(), database + driveArguments(QStringLiteral("0")) + QStringList{QStringLiteral("--keep-recording")}).isEmpty());
        const QString queueFile = QDir(data.path()).filePath(QStringLiteral("pending-writes.sqlite"));
        QCOMPARE(pendingWriteRows(queueFile), 0);

        relay.cut();
        QByteArray errors;
        int exitCode = -1;
        const QList<QByteArray> lines = runTachora(data.path(), database + QStringList{QStringLiteral("drive"), QStringLiteral("--gps"),
                                                   QStringLiteral("nmea:") + kDemoDrive, QStringLiteral("--speedup"), QStringLiteral("0")},
                                                   &exitCode, &errors).split('\n');
        QCOMPARE(exitCode, 0);
        QVERIFY(lines.size() > 20);
        QCOMPARE(QJsonDocument::fromJson(lines.first()).object().value(QStringLiteral("recording")).toBool(), true);
        QCOMPARE(pendingWriteRows(queueFile, kPointPaths), qint64(m_embeddedRecords.size()));
        const qint64 queued = pendingWriteRows(queueFile);
        const QString lastLine = QString::fromUtf8(errors).trimmed().split(u'\n').last();
        QCOMPARE(lastLine, QStringLiteral("tachora: %1 writes wait in the queue for %2; they are sent with the next start")
                               .arg(queued).arg(m_server.url(port)));
        const QJsonObject info = QJsonDocument::fromJson(runTachora(data.path(), database + QStringList{QStringLiteral("info")})).object();
        // The start restores the recording and queues its summary anew: info counts what waits then.
        QCOMPARE(info.value(QStringLiteral("pendingWrites")).toInteger(), pendingWriteRows(queueFile));

        QVERIFY(relay.open(port));
        const QString key = installKey(data.path(), hosted(port));
        runTachora(data.path(), database + QStringList{QStringLiteral("db"), QStringLiteral("set"), key + QStringLiteral("/probe"), QStringLiteral("true")},
                   &exitCode);
        QCOMPARE(exitCode, 0);
        // A fresh JavaScript client now and then reads this large node as null from the test
        // server although every write was answered, so a second installation of the app, with
        // nothing cached (signed in as the same identity), reads it over the wire instead.
        const QTemporaryDir reader;
        signInAsTheSameIdentity(data.path(), reader.path());
        const QByteArray stored = runTachora(reader.path(), hosted() + QStringList{QStringLiteral("db"), QStringLiteral("get"),
                                                                                   key + QStringLiteral("/RecordList")});
        const QList<QJsonObject> records = routeRecords(QJsonDocument::fromJson(stored).object());
        QCOMPARE(records.size(), 2 * m_embeddedRecords.size());
        QVERIFY(ordersAreComplete(records));
    }

    void aResumedRouteIsSummarisedWhole_data()
    {
        QTest::addColumn<bool>("resumedOffline");
        QTest::newRow("resumed online") << false;
        QTest::newRow("resumed offline") << true;
    }

    // A recording that goes on over the hosted database holds only the route's last stored
    // point and its queued ones here; the summary the list shows is still the whole route's:
    // at once online, at a start with the link back offline.
    void aResumedRouteIsSummarisedWhole()
    {
        QFETCH(bool, resumedOffline);
        TcpRelay relay(m_server.port());
        const quint16 port = RemotePeers::freePort();
        QVERIFY(relay.open(port));
        QTemporaryDir data;
        const QStringList database = hosted(port);
        QVERIFY(!runTachora(data.path(), database + driveArguments(QStringLiteral("0")) << QStringLiteral("--keep-recording")).isEmpty());
        if (resumedOffline)
            relay.cut();
        QVERIFY(!runTachora(data.path(), database + QStringList{QStringLiteral("drive"), QStringLiteral("--gps"),
                                                                QStringLiteral("nmea:") + kDemoDrive, QStringLiteral("--speedup"),
                                                                QStringLiteral("0")}).isEmpty());
        if (resumedOffline)
            QVERIFY(relay.open(port));
        const QString key = installKey(data.path(), hosted(port));
        // The rebuilt summary is written when the server's copy of the route arrives, which a
        // start may end before; the next start that opens the map then sees it through.
        QJsonObject summary;
        QList<QJsonObject> records;
        for (int start = 0; start < 3 && (records.isEmpty() || summary.value(QStringLiteral("Points")).toInt() != records.size()); ++start) {
            QVERIFY(!runTachora(data.path(), database + QStringList{QStringLiteral("routes")}).isEmpty());
            // Read back by a second installation of the same identity, with nothing queued or cached.
            const QTemporaryDir reader;
            signInAsTheSameIdentity(data.path(), reader.path());
            const auto read = [&](const QString &node) {
                return QJsonDocument::fromJson(runTachora(reader.path(), hosted() + QStringList{QStringLiteral("db"), QStringLiteral("get"),
                                                                                                key + node}))
                    .object();
            };
            records = routeRecords(read(QStringLiteral("/RecordList")));
            const QJsonObject summaries = read(QStringLiteral("/RouteSummaries"));
            summary = summaries.size() == 1 ? summaries.begin()->toObject() : QJsonObject();
        }
        QVERIFY(ordersAreComplete(records));
        QVERIFY(records.size() > m_embeddedRecords.size());
        QCOMPARE(summary.value(QStringLiteral("Points")).toInt(), records.size());
        QCOMPARE(summary.value(QStringLiteral("StartTime")), records.first().value(QStringLiteral("Time")));
        QCOMPARE(summary.value(QStringLiteral("EndTime")), records.last().value(QStringLiteral("Time")));
    }

    // The routes go first, then the key's ownership, then the anonymous account: a later start
    // signs up as someone new and can claim the same key again.
    void deletingTheAccountGivesUpTheKeyAndTheIdentity()
    {
        QTemporaryDir data;
        QVERIFY(!runTachora(data.path(), hosted() + driveArguments(QStringLiteral("0"))).isEmpty());
        const QJsonObject before = QJsonDocument::fromJson(runTachora(data.path(), hosted() + QStringList{QStringLiteral("info")})).object();
        const QJsonObject signedIn = before.value(QStringLiteral("signIn")).toObject();
        QCOMPARE(signedIn.value(QStringLiteral("signedIn")).toBool(), true);
        QCOMPARE(signedIn.value(QStringLiteral("keyOwner")), signedIn.value(QStringLiteral("uid")));
        const QString key = before.value(QStringLiteral("installKey")).toString();
        const QString refreshToken = storedRefreshToken(data.path());
        QVERIFY(!idToken(refreshToken).isEmpty());

        const QJsonObject deleted = QJsonDocument::fromJson(runTachora(data.path(), hosted() + QStringList{QStringLiteral("delete-account")})).object();
        QCOMPARE(deleted.value(QStringLiteral("deleted")).toBool(), true);
        QVERIFY(storedRefreshToken(data.path()).isEmpty());
        QVERIFY(idToken(refreshToken).isEmpty());

        const QJsonObject after = QJsonDocument::fromJson(runTachora(data.path(), hosted() + QStringList{QStringLiteral("info")})).object();
        const QJsonObject signedInAnew = after.value(QStringLiteral("signIn")).toObject();
        QCOMPARE(after.value(QStringLiteral("installKey")).toString(), key);
        QVERIFY(signedInAnew.value(QStringLiteral("uid")) != signedIn.value(QStringLiteral("uid")));
        QCOMPARE(signedInAnew.value(QStringLiteral("keyOwner")), signedInAnew.value(QStringLiteral("uid")));
        QVERIFY(m_server.readWithJavaScriptClient(key, 0, ownerToken(data.path())).isNull());
    }

private:
    // The options of an installation that signs in to the server (through `port`, a relay, when given).
    QStringList hosted(quint16 port = 0) const
    {
        return {QStringLiteral("--database"), m_server.url(port), QStringLiteral("--auth"), m_auth.url()};
    }
    // The installation's own ID token, refreshed with the refresh token it keeps.
    QString ownerToken(const QString &dataDir) const { return idToken(storedRefreshToken(dataDir)); }
    static QString storedRefreshToken(const QString &dataDir)
    {
        QFile stored(QDir(dataDir).filePath(QString::fromLatin1(StoredRefreshToken::kFileName)));
        if (!stored.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(stored.readAll()).object().value(QStringLiteral("refreshToken")).toString();
    }
    // A fresh ID token for `refreshToken`; empty when the service refuses it.
    QString idToken(const QString &refreshToken) const
    {
        QString error;
        AnonymousAccountClient client(*AuthServiceAddress::parse(m_auth.url(), &error), QStringLiteral("test-api-key"));
        std::optional<AccountOutcome> outcome;
        client.refresh(refreshToken, [&](AccountOutcome answer) { outcome = answer; });
        runMainQueueUntil([&] { return outcome.has_value(); }, 30000);
        return outcome && outcome->account ? outcome->account->idToken : QString();
    }
    // A second installation signs in as the first one's identity, so the rules let it read.
    static void signInAsTheSameIdentity(const QString &dataDir, const QString &otherDataDir)
    {
        const QString name = QString::fromLatin1(StoredRefreshToken::kFileName);
        QVERIFY(QFile::copy(QDir(dataDir).filePath(name), QDir(otherDataDir).filePath(name)));
    }

    AuthEmulatorPeer m_auth;
    DatabaseServerPeer m_server;
    QTemporaryDir m_embedded;
    QList<QJsonObject> m_embeddedRecords;
};

QTEST_GUILESS_MAIN(RemoteDriveTest)
#include "test_remote_drive.moc"
