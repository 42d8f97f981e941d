/*
 * Tests making fix sources from their text names, then playing them through the shared
 * LocationService: file replays, a TCP stream, a refused connection and a FIFO. Where a test plays
 * a source to its end, playToTheEnd() installs it, starts the manager and waits for
 * sourceFinished. Delivered fixes are compared by time with what NmeaDecoder finds in the same
 * fixture, so the decoder is the yardstick here. The delegate's onFix hook lets a test step in
 * during delivery, to run the event loop, stop updates or close a pipe.
 */
#include "LocationTestSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/sources/FixSourceFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kFixture = QStringLiteral("epochs.nmea");

// Log lines that say a source stopped.
QStringList &sourceEndLines()
{
    // A Qt message handler is a plain function that can't capture anything, so the lines are kept
    // in a static. They outlive a test, which therefore clears them before it starts.
    static QStringList lines;
    return lines;
}

void keepSourceEndLines(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Other messages are dropped while this handler is installed.
    if (message.startsWith(QLatin1String("GPS source ")))
        sourceEndLines() << message;
}

std::unique_ptr<FixSource> make(const QString &sourceName, double speedup = 0)
{
    FixSourceFactory::Result made = FixSourceFactory::make(sourceName, speedup);
    if (!made.source)
        qWarning("%s", qPrintable(made.error));
    return std::move(made.source);
}

// Runs `source` to its end for one updating manager; true when it finished in time.
bool playToTheEnd(std::unique_ptr<FixSource> source, RecordingDelegate &delegate, CLLocationManager &manager,
                  FixSourceEnd *end = nullptr)
{
    // The spy must exist before the source is installed. The count is looked at before waiting
    // because wait() notices only signals that arrive during the call: a source that had already
    // finished would otherwise use up the ten seconds and be reported as not done.
    QSignalSpy finished(&LocationService::shared(), &LocationService::sourceFinished);
    manager.setDelegate(&delegate);
    LocationService::shared().setSource(std::move(source));
    manager.startUpdatingLocation();
    const bool done = finished.count() > 0 || finished.wait(10000);
    // `end` is written only when the source finished; after a timeout it keeps the caller's value.
    if (done && end)
        *end = finished.first().first().value<FixSourceEnd>();
    return done;
}

QList<QDateTime> timesOf(const QList<CLLocation> &fixes)
{
    QList<QDateTime> times;
    for (const CLLocation &fix : fixes)
        times << fix.timestamp();
    return times;
}
}

class FixSourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // `error` is a fragment of the expected message, so a row can leave out a fixture's path or
    // the wording of a parser.
    void badSourceNamesGiveOneLineErrors_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<double>("speedup");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << "gps" << 1.0 << "unknown GPS source \"gps\"";
        QTest::newRow("nmea without target") << "nmea:" << 1.0 << "expected nmea:FILE";
        QTest::newRow("missing file") << "nmea:/no/such/log.nmea" << 1.0 << "no such file or device";
        QTest::newRow("folder") << "nmea:" LOCATION_FIXTURES << 1.0 << "is a folder";
        QTest::newRow("tcp without port") << "nmea:tcp://localhost" << 1.0 << "expected nmea:tcp://HOST:PORT";
        QTest::newRow("tcp without host") << "nmea:tcp://:2947" << 1.0 << "expected nmea:tcp://HOST:PORT";
        // Port numbers are 16 bits wide and end at 65535.
        QTest::newRow("tcp port out of range") << "nmea:tcp://localhost:70000" << 1.0 << "expected nmea:tcp://HOST:PORT";
        QTest::newRow("missing GPX") << "gpx:/no/such/track.gpx" << 1.0 << "gpx:/no/such/track.gpx: ";
        QTest::newRow("NMEA read as GPX") << "gpx:" + fixturePath(kFixture) << 1.0 << "gpx:";
        QTest::newRow("GPX without timed points")
            << "gpx:" + fixturePath(QStringLiteral("untimed.gpx")) << 1.0 << "untimed.gpx: no timed track points";
        QTest::newRow("negative speedup") << "demo" << -1.0 << "speedup";
        // Every ordered comparison with NaN is false, so a check for `speedup < 0` alone would let
        // this one through.
        QTest::newRow("speedup not a number") << "demo" << qQNaN() << "speedup";
    }
    void badSourceNamesGiveOneLineErrors()
    {
        QFETCH(QString, sourceName);
        QFETCH(double, speedup);
        QFETCH(QString, error);
        const FixSourceFactory::Result made = FixSourceFactory::make(sourceName, speedup);
        QVERIFY(!made.source);
        QVERIFY2(made.error.startsWith(error) || made.error.contains(error), qPrintable(made.error));
        QVERIFY(!made.error.contains(QLatin1Char('\n')));
    }

    void goodSourceNamesMakeSources_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("knowsFirstFixTime");
        QTest::newRow("demo") << "demo" << true;
        QTest::newRow("nmea file") << "nmea:" + fixturePath(kFixture) << true;
        QTest::newRow("gpx file") << "gpx:" + fixturePath(QStringLiteral("track.gpx")) << true;
        // No server is started for this row, so making the source has to succeed without a
        // connection. A live stream can't tell its first time in advance, unlike a file.
        QTest::newRow("tcp") << "nmea:tcp://127.0.0.1:2947" << false;
    }
    void goodSourceNamesMakeSources()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, knowsFirstFixTime);
        const FixSourceFactory::Result made = FixSourceFactory::make(sourceName, 1);
        QVERIFY2(made.source, qPrintable(made.error));
        QCOMPARE(made.source->description(), sourceName);
        QCOMPARE(made.source->firstFixTime().has_value(), knowsFirstFixTime);
    }

    // Replay at full speed: every fix in order, one at a time even when a listener runs the
    // event loop inside its handling, with the simulated clock at the fix's time, held where the
    // recording's time steps back; the end is logged once and the last fix stays the manager's
    // location.
    void replayDeliversOneFixAtATimeOnTheDrivesClock()
    {
        LocationTestEnvironment environment;
        sourceEndLines().clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepSourceEndLines);
        RecordingDelegate delegate;
        // Running the event loop here gives the source a chance to deliver the next fix inside
        // this one. maxDepth staying at 1 below shows that it waits.
        delegate.onFix = [](const CLLocation &) { QCoreApplication::processEvents(); };
        CLLocationManager manager;
        std::unique_ptr<FixSource> source = make("nmea:" + fixturePath(kFixture));
        // Read now, because the source is moved into the service below.
        const QDateTime firstFixTime = *source->firstFixTime();
        FixSourceEnd end;
        const bool finished = playToTheEnd(std::move(source), delegate, manager, &end);
        // Lets anything still queued arrive, such as a second end line or a surplus fix, while the
        // handler is still in place to record it.
        QCoreApplication::processEvents();
        // Restored before the first check, since a failing QVERIFY returns at once and would leave
        // the handler installed for later tests.
        qInstallMessageHandler(previous);

        QVERIFY(finished);
        const RecordedFixes expected = NmeaDecoder::decode(fixture(kFixture));
        QCOMPARE(timesOf(delegate.fixes), timesOf(expected.fixes));
        QList<QDateTime> heldClock = timesOf(expected.fixes);
        // A running maximum: times 10, 11, 9, 12 become 10, 11, 11, 12. Each step compares with
        // the entry already held, so the clock stays put until the recording passes its highest
        // time so far.
        for (qsizetype i = 1; i < heldClock.size(); ++i)
            heldClock[i] = std::max(heldClock[i], heldClock[i - 1]);
        QVERIFY(heldClock != timesOf(expected.fixes)); // the fixture's time steps back once
        QCOMPARE(delegate.clockAtFix, heldClock);
        QCOMPARE(firstFixTime, expected.fixes.first().timestamp());
        QCOMPARE(delegate.maxDepth, 1);
        QCOMPARE(end.kind, FixSourceEnd::Kind::Ended);
        QCOMPARE(sourceEndLines().size(), 1);
        QVERIFY2(sourceEndLines().first().contains(QLatin1String("5 fixes; skipped: 1 bad checksums")),
                 qPrintable(sourceEndLines().first()));
        QCOMPARE(manager.location()->timestamp(), expected.fixes.last().timestamp());
    }

    // A replay is never faster than the recording divided by the speedup.
    void replayKeepsTheRecordedPace()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate;
        CLLocationManager manager;
        const double speedup = 50;
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(playToTheEnd(make("nmea:" + fixturePath(kFixture), speedup), delegate, manager));
        // A recording of 10 seconds at speedup 50 must take at least 200 ms. The check sets only a
        // lower bound, so a slow machine doesn't fail it.
        const qint64 recordedMs = delegate.fixes.first().timestamp().msecsTo(delegate.fixes.last().timestamp());
        QVERIFY(elapsed.elapsed() >= recordedMs / speedup);
    }

    // Nobody listening pauses a replay; it resumes with the next fix, none skipped.
    void replayPausesWithoutListeners()
    {
        LocationTestEnvironment environment;
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        // Stops from inside the delivery, which takes away the source's only listener after the
        // first fix.
        delegate.onFix = [&manager](const CLLocation &) { manager.stopUpdatingLocation(); };
        LocationService::shared().setSource(make("nmea:" + fixturePath(kFixture)));
        manager.startUpdatingLocation();
        QVERIFY(runMainQueueUntil([&] { return delegate.fixes.size() == 1; }));
        // At full speed a replay that wasn't paused would use these 100 ms to deliver more fixes.
        QVERIFY(!runMainQueueUntil([&] { return delegate.fixes.size() > 1; }, 100));

        // Without this the next fix would stop the updates again and the replay would never
        // finish.
        delegate.onFix = nullptr;
        QSignalSpy finished(&LocationService::shared(), &LocationService::sourceFinished);
        manager.startUpdatingLocation();
        QVERIFY(finished.wait(5000));
        // The whole list is compared, so a fix skipped or repeated at the pause would show.
        QCOMPARE(timesOf(delegate.fixes), timesOf(NmeaDecoder::decode(fixture(kFixture)).fixes));
    }

    // A live stream over TCP, sent in small pieces; the server closing ends the source.
    void tcpStreamDeliversFixes()
    {
        LocationTestEnvironment environment;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QByteArray text = fixture(kFixture);
        connect(&server, &QTcpServer::newConnection, &server, [&server, text] {
            QTcpSocket *peer = server.nextPendingConnection();
            // Pieces of 50 bytes ignore where sentences end, so the reader can receive half a
            // sentence and has to keep it until the rest comes.
            for (qsizetype at = 0; at < text.size(); at += 50)
                peer->write(text.mid(at, 50));
            // Closes only after the pending bytes are sent, so the last fix isn't cut off.
            peer->disconnectFromHost();
        });
        RecordingDelegate delegate;
        CLLocationManager manager;
        FixSourceEnd end;
        QVERIFY(playToTheEnd(make(QStringLiteral("nmea:tcp://127.0.0.1:%1").arg(server.serverPort())), delegate,
                             manager, &end));
        QCOMPARE(end.kind, FixSourceEnd::Kind::Ended);
        QCOMPARE(timesOf(delegate.fixes), timesOf(NmeaDecoder::decode(text).fixes));
    }

    void refusedConnectionFailsTheSource()
    {
        LocationTestEnvironment environment;
        // Listening without a port number makes the system choose a free one. Once closed, that
        // port refuses connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 unusedPort = probe.serverPort();
        probe.close();
        RecordingDelegate delegate;
        CLLocationManager manager;
        FixSourceEnd end;
        QVERIFY(playToTheEnd(make(QStringLiteral("nmea:tcp://127.0.0.1:%1").arg(unusedPort)), delegate, manager, &end));
        QCOMPARE(end.kind, FixSourceEnd::Kind::Failed);
        QCOMPARE(delegate.errors, QList<CLError>{kCLErrorLocationUnknown});
    }

    // A device file (a FIFO stands in for a serial port) is read as it fills; its writer
    // closing ends the source.
    void deviceStreamDeliversFixes()
    {
        LocationTestEnvironment environment;
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("ttyGPS")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Opening for reading and writing succeeds at once though nobody reads yet. Opening only
        // for writing would fail with O_NONBLOCK and would block without it.
        const int writer = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        const QByteArray text = fixture(kFixture);
        // Everything goes into the pipe before a reader exists, so the fixture must fit its
        // buffer. A larger one would be written only in part, which this comparison catches.
        QCOMPARE(::write(writer, text.constData(), text.size()), ssize_t(text.size()));

        RecordingDelegate delegate;
        CLLocationManager manager;
        delegate.onFix = [writer, &delegate](const CLLocation &) {
            // While the writer is open the source can't meet the end of the file, so the first
            // three fixes show reading from a live device. Testing for exactly 3 closes the
            // descriptor once; the remaining two of the five fixes must still come out of the
            // pipe.
            if (delegate.fixes.size() == 3)
                ::close(writer); // the rest is in the pipe already
        };
        FixSourceEnd end;
        QVERIFY(playToTheEnd(make("nmea:" + QFile::decodeName(fifo)), delegate, manager, &end));
        QCOMPARE(end.kind, FixSourceEnd::Kind::Ended);
        QCOMPARE(timesOf(delegate.fixes), timesOf(NmeaDecoder::decode(text).fixes));
    }
};

QTEST_GUILESS_MAIN(FixSourcesTest)
#include "test_fix_sources.moc"
