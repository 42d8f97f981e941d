/*
 * Tests the source that chooses among others, building each situation from local pieces: greeting
 * TCP servers, a gpsfake process, a socket playing NMEA, or a port where nothing listens. Apart
 * from the probe test, each test gets its candidates from candidates() and hands them to AutoRun,
 * which installs the source in the shared service and waits for a fix. Only then are the choice,
 * its reason and the service's status read. Those tests need a LocationTestEnvironment, because
 * AutoRun itself leaves the source installed.
 */
#include "LocationTestSupport.h"
#include "platform/location/sources/AutoSource.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/location/sources/GpsdProbe.h"
#include "support/MessageLog.h"
#include "support/NmeaSocketServer.h"
#include "support/UnusedPort.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
const QString kFixture = QStringLiteral("speeds.nmea");
const QByteArray kVersion = R"({"class":"VERSION","release":"3.22","rev":"3.22","proto_major":3,"proto_minor":14})";

// Accepts clients and greets them with `greeting`, if any.
class GreetingServer : public QObject
{
public:
    explicit GreetingServer(QByteArray greeting) : m_greeting(std::move(greeting))
    {
        m_server.listen(QHostAddress::LocalHost);
        // Connecting after listen() misses no client, since newConnection comes from the event
        // loop, which hasn't run in between. With an empty greeting the connection is accepted and
        // then stays silent, which is a different case from a refused one.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *client = m_server.nextPendingConnection();
            if (!m_greeting.isEmpty())
                client->write(m_greeting + '\n');
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    QByteArray m_greeting;
};

// True or false is the probe's own answer; nullopt means that it gave none. The two extra seconds
// let the probe's own timeout fire first, so a hanging probe fails the comparison instead of
// passing for a "no".
std::optional<bool> probe(quint16 port)
{
    GpsdProbe gpsd(QStringLiteral("127.0.0.1"), port);
    QSignalSpy answered(&gpsd, &GpsdProbe::answered);
    if (!answered.wait(GpsdProbe::kAnswerTimeoutMs + 2000))
        return std::nullopt;
    return answered.first().first().toBool();
}

// The candidates with gpsd at `gpsdPort`, the system's source through `system`, and the
// fixture's replay standing in for the demo drive.
AutoSource::Candidates candidates(quint16 gpsdPort, const SystemSource::Backend &system)
{
    AutoSource::Candidates candidates;
    candidates.gpsdHost = QStringLiteral("127.0.0.1");
    candidates.gpsdPort = gpsdPort;
    candidates.system = system;
    // Speedup 0 replays at full speed, so the tests don't wait for the recorded pace. The origin
    // is set by hand because the fallback test expects the service's status to say Demo.
    candidates.demo = [] {
        std::unique_ptr<FixSource> demo =
            FixSourceFactory::make(QStringLiteral("nmea:") + fixturePath(kFixture), 0).source;
        demo->setOrigin({FixOrigin::Kind::Demo, {}, {}});
        return demo;
    };
    return candidates;
}

// Naming a plugin that doesn't exist makes this candidate fail on every machine, even one with a
// working position service.
const SystemSource::Backend kNoSystemSource{QStringLiteral("no-such-plugin"), {}};

// An updating manager fed by an auto source.
struct AutoRun
{
    RecordingDelegate delegate;
    CLLocationManager manager;
    AutoSource *source = nullptr;

    // Plays an auto source of `candidates` until it delivered a fix.
    void playUntilAFix(AutoSource::Candidates candidates)
    {
        auto automatic = std::make_unique<AutoSource>(std::move(candidates));
        // Kept before the move below empties `automatic`. The service owns the object from then
        // on, so this pointer is only for looking at it.
        source = automatic.get();
        manager.setDelegate(&delegate);
        // The manager is already updating when the source goes in, so the delegate sees the very
        // first fix, whose time one of the tests checks.
        manager.startUpdatingLocation();
        LocationService::shared().setSource(std::move(automatic));
        // Leaves the system's source its full time for a first fix, plus ten seconds for the steps
        // around it.
        QTRY_VERIFY_WITH_TIMEOUT(!delegate.fixes.isEmpty(), SystemSource::kFirstFixTimeoutMs + 10000);
    }
};
}

// `auto`: gpsd when it answers, else the system's source when it gives a fix, else the demo.
class AutoSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { showAllPositioningPlugins(); }

    void gpsdAnswersOnlyWithItsGreeting_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("answers");
        QTest::newRow("nothing listens") << QByteArray() << false << false;
        QTest::newRow("a server that says nothing") << QByteArray() << true << false;
        QTest::newRow("a server that is not gpsd") << QByteArray("SSH-2.0-OpenSSH_9.2") << true << false;
        QTest::newRow("gpsd's version report") << kVersion << true << true;
    }

    void gpsdAnswersOnlyWithItsGreeting()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(bool, listening);
        QFETCH(bool, answers);
        GreetingServer server(greeting);
        // In the first row the server listens as well, but the probe is sent to another port that
        // is unused.
        QCOMPARE(probe(listening ? server.port() : unusedPort()), std::optional<bool>(answers));
    }

    void picksGpsdWhenGpsfakeRuns()
    {
        const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
        if (gpsfake.isEmpty())
            QSKIP("gpsfake is not installed (Debian gpsd-clients)");
        LocationTestEnvironment environment;
        const quint16 port = unusedPort();
        QProcess daemon;
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Slowly, so that the fixture still plays once the source has chosen and connected.
        daemon.start(gpsfake, {QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("0.5"),
                               QStringLiteral("-P"), QString::number(port), fixturePath(kFixture)});
        QVERIFY(daemon.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Both false and nullopt differ from true, so the probe is repeated while gpsd is still
        // starting. After ten seconds the loop gives up and the checks below decide.
        while (probe(port) != true && waited.elapsed() < 10000)
            QTest::qWait(200);

        MessageLog log;
        AutoRun run;
        run.playUntilAFix(candidates(port, kNoSystemSource));
        QCOMPARE(run.source->choice(), QStringLiteral("gpsd"));
        QVERIFY(log.contains(QStringLiteral("GPS source auto: using gpsd: gpsd answered at 127.0.0.1:%1").arg(port)));
        QCOMPARE(LocationService::shared().status().origin, FixOrigin{});
        // The source goes before gpsd stops, so it doesn't see its connection drop. run.source
        // must not be used after this line, which is why the choice is read above.
        LocationService::shared().setSource(nullptr);
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
    }

    void takesTheSystemSourceWhenGpsdIsAbsent()
    {
        LocationTestEnvironment environment;
        NmeaSocketServer receiver(fixturePath(kFixture));
        AutoRun run;
        run.playUntilAFix(
            candidates(unusedPort(), {QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), receiver.address()}}}));
        QCOMPARE(run.source->choice(), QStringLiteral("system"));
        // The fix that decided for the system's source is the first one shown.
        QCOMPARE(run.delegate.fixes.first().timestamp(), QDateTime(QDate(2024, 3, 15), QTime(12, 0, 0), Qt::UTC));
        // The last member lists the candidates passed over, in order: gpsd here, gpsd and then
        // system in the demo test below.
        QCOMPARE(LocationService::shared().status().origin,
                 (FixOrigin{FixOrigin::Kind::Live, {}, {QStringLiteral("gpsd")}}));
    }

    void fallsBackToTheDemoAndSaysWhatWasTried()
    {
        LocationTestEnvironment environment;
        MessageLog log;
        const quint16 port = unusedPort();
        AutoRun run;
        run.playUntilAFix(candidates(port, kNoSystemSource));
        QCOMPARE(run.source->choice(), QStringLiteral("demo"));
        QCOMPARE(LocationService::shared().status().origin,
                 (FixOrigin{FixOrigin::Kind::Demo, {}, {QStringLiteral("gpsd"), QStringLiteral("system")}}));
        const QString reason = run.source->choiceReason();
        QVERIFY2(reason.contains(QStringLiteral("gpsd at 127.0.0.1:%1: ").arg(port)) &&
                     reason.contains(QStringLiteral("system: no position service")),
                 qPrintable(reason));
        QVERIFY(log.contains(QStringLiteral("GPS source auto: using demo: ") + reason));
    }
};

QTEST_GUILESS_MAIN(AutoSourceTest)
#include "test_auto_source.moc"
