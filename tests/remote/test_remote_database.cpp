/*
 * Drives the app's database client against a real server process and checks both ends: what the
 * client reports, and what an independent JavaScript client or the queue file on disk then holds.
 * A new server is started before each test and stopped after it, so no stored value leaks from one
 * test to the next, while one rules file serves them all. Answers and observer calls arrive on the
 * main queue, so a test must keep that queue turning until the awaited state comes, and only then
 * compare. Tests of lost connections and restarts first establish that writes are still waiting,
 * since without that they would prove nothing.
 */
#include "RemoteClient.h"
#include "PendingWriteRows.h"
#include "RemotePeers.h"
#include "database/DatabaseFixture.h"
#include "support/MessageLog.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {
// Readable and writable everywhere except "locked", which all may read and none may write,
// and "secret", which none may read.
const QByteArray kTestRules = R"({"rules": {
    "open": {".read": true, ".write": true},
    "locked": {".read": true, ".write": false}
}})";

// Mixes a number and a text on purpose, so that a value changing its type on the way shows up in a
// comparison: record(2) is Order 2 and Speed "6".
QVariantMap record(int order)
{
    return {{QStringLiteral("Order"), order}, {QStringLiteral("Speed"), QString::number(order * 3)}};
}
}

// Our client against firebase-server: every operation's answer, observers fed by the server's
// pushes and by local writes, reconnects, and the queue of pending writes across restarts.
class RemoteDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    // The server is another process that opens the rules by file name, so the text has to be
    // flushed out of this process's buffer before the first start.
    void initTestCase()
    {
        QVERIFY(m_rules.open());
        m_rules.write(kTestRules);
        m_rules.flush();
    }
    // The skip comes first and returns from here, so without node or the package no server object
    // is made.
    void init()
    {
        SKIP_WITHOUT_DATABASE_PEER();
        m_server = std::make_unique<DatabaseServerPeer>();
        QVERIFY(m_server->start(m_rules.fileName()));
    }
    // Destroying the peer stops its process. After a skip the pointer is empty and the reset does
    // nothing.
    void cleanup() { m_server.reset(); }

    void writesReadAndUpdatesReachTheServer()
    {
        RemoteClient client(m_server->url());
        const DatabaseReference trip = client.root().child(QStringLiteral("open/trip"));
        QCOMPARE(DatabaseFixture::set(trip.child(QStringLiteral("a")), record(1)), std::nullopt);
        WriteOutcome updated;
        // A key with a slash reaches below the child: "a/Speed" changes that one value and leaves
        // a's Order at 1, while "b" is written whole.
        trip.updateChildValues({{QStringLiteral("a/Speed"), QStringLiteral("9")}, {QStringLiteral("b"), record(2)}},
                               updated.completion());
        QVERIFY(updated.wait());
        QCOMPARE(updated.error, std::nullopt);

        // Keys the server cannot take are refused here; sent, they would bring the test server down.
        WriteOutcome badUpdate;
        trip.updateChildValues({{QStringLiteral("a/bad.key"), 1}}, badUpdate.completion());
        QVERIFY(badUpdate.wait());
        QCOMPARE(badUpdate.error->kind, DatabaseError::Kind::InvalidPath);
        // The same kind of bad key is reported differently by where it stands: in the path of an
        // update it is InvalidPath, inside the value being written it is InvalidValue.
        QCOMPARE(DatabaseFixture::set(trip.child(QStringLiteral("c")), QVariantMap{{QStringLiteral("a#b"), 1}})->kind,
                 DatabaseError::Kind::InvalidValue);

        const QVariantMap expected{{QStringLiteral("a"), QVariantMap{{QStringLiteral("Order"), 1}, {QStringLiteral("Speed"), QStringLiteral("9")}}},
                                   {QStringLiteral("b"), record(2)}};
        QCOMPARE(DatabaseFixture::read(trip), QVariant(expected));
        QCOMPARE(m_server->readWithJavaScriptClient(QStringLiteral("open/trip")).toVariant(), QVariant(expected));

        // Writing an empty QVariant removes the node, and reading a missing node gives an empty
        // QVariant back.
        QVERIFY(!DatabaseFixture::set(trip, QVariant()));
        QCOMPARE(DatabaseFixture::read(trip), QVariant());
    }

    void longMessagesTravelInFrames()
    {
        // Over 16384 characters each way, with a character outside the basic plane at the cut.
        QString text(16383, QLatin1Char('x'));
        // The one character takes two UTF-16 units, at indexes 16383 and 16384 of the text, which
        // comes to 16383 + 2 + 20000 = 36385 units. Comparing the whole text would reveal a pair
        // broken apart or a piece lost or swapped.
        text += QString::fromUtf8("\xF0\x9F\x9A\x97") + QString(20000, QLatin1Char('y'));
        // The reader is a client of its own with its own queue, so the text cannot come from what
        // the writer holds locally and has to travel back from the server.
        RemoteClient writer(m_server->url());
        RemoteClient reader(m_server->url());
        QCOMPARE(DatabaseFixture::set(writer.root().child(QStringLiteral("open/long")), text), std::nullopt);
        QCOMPARE(DatabaseFixture::read(reader.root().child(QStringLiteral("open/long"))), QVariant(text));
        QCOMPARE(m_server->readWithJavaScriptClient(QStringLiteral("open/long")).toString(), text);
    }

    void aResetFromTheServerMovesTheClientToTheHostItNames()
    {
        QWebSocketServer moved(QStringLiteral("moved"), QWebSocketServer::NonSecureMode);
        QVERIFY(moved.listen(QHostAddress::LocalHost));
        connect(&moved, &QWebSocketServer::newConnection, this, [&] {
            QWebSocket *socket = moved.nextPendingConnection();
            socket->sendTextMessage(QStringLiteral(R"({"t":"c","d":{"t":"r","d":"127.0.0.1:%1"}})").arg(m_server->port()));
        });
        RemoteClient client(QStringLiteral("http://127.0.0.1:%1?ns=tachora").arg(moved.serverPort()));
        QCOMPARE(DatabaseFixture::set(client.root().child(QStringLiteral("open/moved")), 1), std::nullopt);
        QCOMPARE(m_server->readWithJavaScriptClient(QStringLiteral("open/moved")).toInt(), 1);
    }

    void observersSeeLocalWritesAtOnceAndTheServersCorrection()
    {
        RemoteClient client(m_server->url());
        QList<QVariant> seen;
        const DatabaseReference locked = client.root().child(QStringLiteral("locked"));
        locked.observe(DataEventType::Value, [&](const DataSnapshot &snapshot) { seen << snapshot.value(); });
        // Waiting for the first value before writing keeps the three deliveries apart: the stored
        // nothing, the local write, then nothing again once the server has refused it.
        QVERIFY(runMainQueueUntil([&] { return seen.size() == 1; }));
        QCOMPARE(seen.first(), QVariant());

        MessageLog log;
        WriteOutcome refused;
        locked.child(QStringLiteral("x")).setValue(QStringLiteral("mine"), refused.completion());
        QVERIFY(refused.wait());
        QVERIFY(refused.error);
        QCOMPARE(refused.error->kind, DatabaseError::Kind::Refused);
        QVERIFY2(refused.error->message.contains(QLatin1String("/locked/x")), qPrintable(refused.error->message));
        QVERIFY(refused.error->message.contains(QLatin1String("permission_denied")));
        // The refusal's completion and the observer's correction are separate calls, so having the
        // one does not mean the other has come.
        QVERIFY(runMainQueueUntil([&] { return seen.size() == 3; }));
        QCOMPARE(seen.at(1), QVariant(QVariantMap{{QStringLiteral("x"), QStringLiteral("mine")}}));
        QCOMPARE(seen.at(2), QVariant());
        QCOMPARE(client.backend->pendingWriteCount(), 0);
    }

    // The rules grant nothing for "secret", and a path without a grant is denied. The observation
    // must then end through its cancel callback without having delivered a value.
    void refusedReadsEndTheirObservation()
    {
        RemoteClient client(m_server->url());
        std::optional<DatabaseError> cancelled;
        bool delivered = false;
        client.root().child(QStringLiteral("secret")).observe(DataEventType::Value,
            [&](const DataSnapshot &) { delivered = true; }, [&](const DatabaseError &error) { cancelled = error; });
        QVERIFY(runMainQueueUntil([&] { return cancelled.has_value(); }));
        QCOMPARE(cancelled->kind, DatabaseError::Kind::Refused);
        QVERIFY(!delivered);
    }

    void observersFollowOtherClientsAcrossADroppedConnection()
    {
        RemoteClient watcher(m_server->url());
        RemoteClient other(m_server->url());
        QVariant latest;
        int deliveries = 0;
        watcher.root().child(QStringLiteral("open/shared")).observe(DataEventType::Value, [&](const DataSnapshot &s) {
            latest = s.value();
            ++deliveries;
        });
        // The first delivery shows that the observation is established before the connection is
        // dropped.
        QVERIFY(runMainQueueUntil([&] { return deliveries == 1; }));

        watcher.backend->dropConnection();
        WriteOutcome whileDown;
        watcher.root().child(QStringLiteral("open/shared/mine")).setValue(1, whileDown.completion());
        QVERIFY(watcher.waitUntilConnected());
        QVERIFY(whileDown.wait());
        QCOMPARE(whileDown.error, std::nullopt);
        // The other client writes only after the watcher is back, so its value can reach the
        // watcher only if the observation was taken up again on the new connection.
        QCOMPARE(DatabaseFixture::set(other.root().child(QStringLiteral("open/shared/theirs")), 2), std::nullopt);
        const QVariant both = QVariantMap{{QStringLiteral("mine"), 1}, {QStringLiteral("theirs"), 2}};
        // Waits for the final value and not for a number of deliveries, as the two writes may be
        // seen through several intermediate values.
        QVERIFY(runMainQueueUntil([&] { return latest == both; }));
    }

    // A connection that drops while the server has answered some writes and not the rest: the
    // unanswered ones are sent again on the next connection, none is forgotten.
    void writesInFlightAtADropArriveAfterTheReconnect()
    {
        constexpr int kWrites = 200;
        RemoteClient client(m_server->url());
        QVERIFY(client.waitUntilConnected());
        const DatabaseReference route = client.root().child(QStringLiteral("open/inflight"));
        int answered = 0;
        for (int order = 1; order <= kWrites; ++order) {
            // Only a success adds to the count, so a refused write would keep it below 200. The
            // padded names, p001 to p200, give each write a node of its own.
            route.child(QStringLiteral("p%1").arg(order, 3, 10, QLatin1Char('0')))
                .setValue(record(order), [&answered](std::optional<DatabaseError> error) { answered += !error; });
        }
        // The cut has to fall between the first answer and the last. The check after this fails
        // the test if all the answers came too soon, instead of letting it pass without testing
        // anything.
        QVERIFY(runMainQueueUntil([&] { return answered > 0; }, 20000));
        QVERIFY2(client.backend->pendingWriteCount() > 0, "every write was answered before the cut");
        client.backend->dropConnection();

        QVERIFY(client.waitUntilConnected());
        QVERIFY(runMainQueueUntil([&] { return client.backend->pendingWriteCount() == 0; }, 60000));
        // A completion that was lost would leave this below 200, and one called twice would take
        // it above.
        QCOMPARE(answered, kWrites);
        QCOMPARE(m_server->readWithJavaScriptClient(QStringLiteral("open/inflight")).toObject().size(), kWrites);
    }

    void queuedWritesSurviveARestartAndArriveInOrder()
    {
        // The first run finds no server; its writes wait in the queue file.
        QTemporaryDir data;
        const QString queueFile = data.filePath(QStringLiteral("pending-writes.sqlite"));
        // The probing socket is closed again when the call returns, so the port is unused until
        // the second server is started on it further down.
        const quint16 port = RemotePeers::freePort();
        const QString url = m_server->url(port);
        {
            RemoteClient firstRun(url, queueFile);
            const DatabaseReference route = firstRun.root().child(QStringLiteral("open/route"));
            for (int order = 1; order <= 40; ++order)
                route.child(QStringLiteral("p%1").arg(order, 3, 10, QLatin1Char('0'))).setValue(record(order), {});
            firstRun.root().child(QStringLiteral("locked/x")).setValue(1, {}); // refused on arrival
            route.child(QStringLiteral("p001")).setValue(record(100), {});     // later writes win
        }
        // 40 points, the refused write and the second write to p001 make 42: a later write to the
        // same path is queued beside the earlier one and does not replace it.
        QCOMPARE(pendingWriteRows(queueFile), 42);

        DatabaseServerPeer server;
        QVERIFY(server.start(m_rules.fileName(), {}, port));
        // Set up before the second client, whose messages about the refused write are looked for
        // below.
        MessageLog log;
        RemoteClient secondRun(url, queueFile);
        QVERIFY(runMainQueueUntil([&] { return secondRun.backend->pendingWriteCount() == 0; }, 20000));
        secondRun.backend->waitUntilIdle(); // the answered writes leave the file behind the calls
        QCOMPARE(pendingWriteRows(queueFile), 0);
        QVERIFY(log.contains(QStringLiteral("/locked/x")));
        QVERIFY(log.contains(QStringLiteral("earlier run are answered: 1 refused")));

        const QJsonObject stored = server.readWithJavaScriptClient(QStringLiteral("open/route"), port).toObject();
        // p001 was written twice, so 41 accepted writes leave 40 nodes. Its Order is 100 only if
        // the queue was sent in order; reversed, the first write would win and leave 1.
        QCOMPARE(stored.size(), 40);
        QCOMPARE(stored.value(QStringLiteral("p001")).toObject().value(QStringLiteral("Order")).toInt(), 100);
        QCOMPARE(stored.value(QStringLiteral("p040")).toObject().value(QStringLiteral("Order")).toInt(), 40);
    }

    // The queue's file is written behind the calls: a write made while another connection holds
    // the file is seen at once and stored once the file is free, instead of holding the caller
    // until the file's lock times out and then failing.
    void aBusyQueueFileHoldsUpNoCaller()
    {
        QTemporaryDir data;
        const QString queueFile = data.filePath(QStringLiteral("pending-writes.sqlite"));
        // With no server at the port the write can never be answered, so its row stays in the file
        // to be counted at the end.
        RemoteClient client(m_server->url(RemotePeers::freePort()), queueFile);
        QCOMPARE(client.backend->pendingWriteCount(), 0); // the file is open and read
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(queueFile.toUtf8().constData(), &other), SQLITE_OK);
        // An exclusive transaction takes the lock at once, before any statement runs in it, so the
        // client's next write to the file finds it taken.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        WriteOutcome outcome;
        const DatabaseReference point = client.root().child(QStringLiteral("open/route/p001"));
        point.setValue(record(1), outcome.completion());
        std::optional<QVariant> held;
        point.readHeldLocally([&held](const DataSnapshot &snapshot) { held = snapshot.value(); });
        // The lock is still held here, so the value has to come from what the client keeps in
        // memory.
        QVERIFY(runMainQueueUntil([&held] { return held.has_value(); }, 5000));
        QCOMPARE(held->toMap(), record(1));

        // Ending the transaction frees the file. This must come before the wait for idle, which
        // needs the stored write to get through.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        client.backend->waitUntilIdle(); // nothing listens at the port: it only stores
        QVERIFY(!outcome.done);           // waiting for a server, not failed
        QCOMPARE(pendingWriteRows(queueFile), 1);
    }

private:
    // Lives as long as the test object, because each new server reads the file by name and it is
    // deleted with this member.
    QTemporaryFile m_rules;
    std::unique_ptr<DatabaseServerPeer> m_server;
};

// The tests need an event loop for sockets and the main queue but no display, so a core
// application is enough.
QTEST_GUILESS_MAIN(RemoteDatabaseTest)
#include "test_remote_database.moc"
