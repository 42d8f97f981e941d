/*
 * Checks the parts of the database protocol that can be driven with literal inputs and no network.
 * The address tests compare parsed addresses with the websocket address they lead to. The framing
 * tests feed the splitter's output back into the assembler, which holds both halves to one format.
 * The pacing test passes its own clock in milliseconds, so it goes through many pauses without
 * waiting. The tree test builds a small tree and takes it apart again. The tests share no state.
 */
#include "platform/database/remote/RealtimeDatabaseAddress.h"
#include "platform/database/remote/ReconnectBackoff.h"
#include "platform/database/remote/ValueTree.h"
#include "platform/database/remote/WireFrames.h"

#include <QTest>

// The parts of the database protocol that need no server: addresses, framing, reconnect pacing
// and the cache's tree edits.
class RemoteProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void addressesGiveHostSecurityAndNamespace_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("websocket");
        QTest::newRow("hosted") << "https://my-app.firebaseio.com" << "wss://my-app.firebaseio.com/.ws?v=5";
        QTest::newRow("hosted, upper case, path") << "https://My-App-default-rtdb.firebaseio.com/some/path"
                                                  << "wss://my-app-default-rtdb.firebaseio.com/.ws?v=5";
        // A regional host gets its namespace spelled out: the first label, my-app-default-rtdb, is
        // repeated as ns. The firebaseio.com rows above get no ns.
        QTest::newRow("regional") << "https://my-app-default-rtdb.europe-west1.firebasedatabase.app"
                                  << "wss://my-app-default-rtdb.europe-west1.firebasedatabase.app/.ws?v=5&ns=my-app-default-rtdb";
        QTest::newRow("local server") << "http://127.0.0.1:5055?ns=my-app" << "ws://127.0.0.1:5055/.ws?v=5&ns=my-app";
        QTest::newRow("port with https") << "https://db.example.org:8443?ns=x" << "wss://db.example.org:8443/.ws?v=5&ns=x";
        QTest::newRow("no port: always secure") << "http://my-app.firebaseio.com" << "wss://my-app.firebaseio.com/.ws?v=5";
        QTest::newRow("localhost") << "ws://localhost:5055" << "ws://localhost:5055/.ws?v=5";
    }
    void addressesGiveHostSecurityAndNamespace()
    {
        QFETCH(QString, url);
        QFETCH(QString, websocket);
        QString error;
        const auto address = RealtimeDatabaseAddress::parse(url, &error);
        QVERIFY2(address, qPrintable(error));
        QCOMPARE(address->websocketUrl(address->host).toString(), websocket);
    }

    void addressesWithoutADatabaseAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("no scheme") << "my-app.firebaseio.com";
        QTest::newRow("file") << "file:///tmp/db";
        // An IP address has no label to take a namespace from, so the same address that passes
        // with ?ns=my-app is refused here.
        QTest::newRow("ip without ns") << "http://127.0.0.1:5055";
        QTest::newRow("empty host") << "https://";
    }
    void addressesWithoutADatabaseAreRefused()
    {
        QFETCH(QString, url);
        QString error;
        QVERIFY(!RealtimeDatabaseAddress::parse(url, &error));
        // The reason must quote the address as it was given, so that a wrong setting can be found
        // from the message.
        QVERIFY(error.contains(url));
    }

    void longMessagesAreCountedAndSplitOnCodePoints()
    {
        const QString car = QString::fromUtf8("\xF0\x9F\x9A\x97");
        // The car is one code point but two UTF-16 units. After kMaxFrameLength - 1 letters its
        // first half would be the last unit of a full frame, so a split by length alone would cut
        // the pair.
        const QString message = QString(WireFrames::kMaxFrameLength - 1, QLatin1Char('a')) + car + QString(40000, QLatin1Char('b'));
        const QStringList frames = WireFrames::split(message);
        // The first frame is the number of content frames that follow, so it does not count
        // itself.
        QCOMPARE(frames.first(), QString::number(frames.size() - 1));
        for (const QString &frame : frames.mid(1)) {
            QVERIFY(frame.size() <= WireFrames::kMaxFrameLength);
            QVERIFY(!frame.back().isHighSurrogate());
        }
        WireFrames::Assembler assembler;
        std::optional<QString> joined;
        for (const QString &frame : frames) {
            // The assembler may hand out the message with the last frame and not before, so
            // nothing may be joined yet when another frame is due.
            QVERIFY(!joined);
            joined = assembler.take(frame);
        }
        QCOMPARE(*joined, message);
        QCOMPARE(WireFrames::split(QStringLiteral("{}")), QStringList{QStringLiteral("{}")});
    }

    void keepalivesAndCountsOfOneAreNotMessages()
    {
        WireFrames::Assembler assembler;
        QCOMPARE(assembler.take(QStringLiteral("0")), std::nullopt);
        QCOMPARE(assembler.take(QStringLiteral("{\"t\":\"c\"}")), QStringLiteral("{\"t\":\"c\"}"));
        // A count of one leaves one content frame to come. The 42 after it is therefore returned
        // as the message and not read as a count of 42 frames.
        QCOMPARE(assembler.take(QStringLiteral("1")), std::nullopt);
        QCOMPARE(assembler.take(QStringLiteral("42")), QStringLiteral("42")); // a counted message may be a number
    }

    void reconnectPausesGrowAndReset()
    {
        ReconnectBackoff backoff;
        qint64 now = 0;
        QCOMPARE(backoff.nextWait(now, 1.0), 0); // the first attempt goes at once
        qint64 longest = 0;
        for (int attempt = 0; attempt < 30; ++attempt) {
            const qint64 wait = backoff.nextWait(now, 1.0);
            QVERIFY(wait >= longest || wait == ReconnectBackoff::kMaximumMs);
            QVERIFY(wait <= ReconnectBackoff::kMaximumMs);
            longest = std::max(longest, wait);
            // The clock moves on by exactly the pause, as if each attempt were made when due and
            // failed at once.
            now += wait;
        }
        QCOMPARE(longest, ReconnectBackoff::kMaximumMs);
        backoff.connectedAt(now);
        // The connection lasts one millisecond longer than kStableConnectionMs, which is enough to
        // bring the grown pause back to the minimum.
        backoff.disconnectedAt(now + ReconnectBackoff::kStableConnectionMs + 1);
        now += ReconnectBackoff::kStableConnectionMs + 1;
        QVERIFY(backoff.nextWait(now, 1.0) <= ReconnectBackoff::kMinimumMs);
    }

    void treeEditsDropEmptiedParents()
    {
        QVariant tree = ValueTree::withValueAt({}, {QStringLiteral("a"), QStringLiteral("b")}, 1);
        tree = ValueTree::withValueAt(tree, {QStringLiteral("a"), QStringLiteral("c")}, 2);
        QCOMPARE(ValueTree::valueAt(tree, {QStringLiteral("a"), QStringLiteral("c")}), QVariant(2));
        // The path goes on below b, which holds the plain value 1; that reads as nothing there.
        QCOMPARE(ValueTree::valueAt(tree, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x")}), QVariant());
        // An empty value deletes. Without b, a still holds c and stays; without c, a is empty and
        // goes too, which leaves no tree at all.
        tree = ValueTree::withValueAt(tree, {QStringLiteral("a"), QStringLiteral("b")}, {});
        tree = ValueTree::withValueAt(tree, {QStringLiteral("a"), QStringLiteral("c")}, {});
        QCOMPARE(tree, QVariant());
    }
};

QTEST_GUILESS_MAIN(RemoteProtocolTest)
#include "test_remote_protocol.moc"
