/*
 * Checks three stages of taking positions from gpsd: a JSON report unpacked by libgps and read
 * into a GpsdReport, a source name parsed by FixSourceFactory, and a running GpsdSource that
 * connects, emits fixes and reconnects. The last stage talks over a loopback socket to FakeGpsd,
 * which lives in the same thread, so neither end makes progress unless a QTRY macro or qWait spins
 * the event loop. The helpers tpv() and at() share one date and minute, so a report and its
 * expected time are matched by the second alone.
 */
#include "LocationTestSupport.h"
#include "platform/location/gpsd/GpsdReport.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/location/sources/GpsdSource.h"
#include "support/MessageLog.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gps.h>

namespace {
// Serves both as the greeting and as a table row for a report without a position. It has no line
// end of its own; FakeGpsd adds the newline that closes a message.
const QByteArray kVersion = R"({"class":"VERSION","release":"3.22","rev":"3.22","proto_major":3,"proto_minor":14})";

// `extra` goes in just before the closing brace, so it must be empty or start with a comma. The
// second is padded to two digits: tpv(5, 3) is dated 12:00:05.000Z. The position is the same in
// each report, so tests tell them apart by time and speed.
QByteArray tpv(int second, int mode, const QByteArray &extra = {})
{
    return QByteArrayLiteral(R"({"class":"TPV","device":"/dev/ttyUSB0","mode":)") + QByteArray::number(mode)
         + R"(,"time":"2024-03-15T12:00:)" + QByteArray::number(second).rightJustified(2, '0')
         + R"(.000Z","lat":48.137,"lon":11.575)" + extra + '}';
}

// The instant that tpv() writes for the same second, in UTC to match its "Z". `second` must lie
// within 0 to 59, or the QTime is invalid.
QDateTime at(int second)
{
    return QDateTime(QDate(2024, 3, 15), QTime(12, 0, second), Qt::UTC);
}

// A gpsd in miniature: greets each client with its version and, once the client asks to watch,
// sends it the reports of the moment.
class FakeGpsd : public QObject
{
public:
    // Port 0 lets the system choose, and port() tells which one it was. The outage test passes a
    // fixed port instead, so that the server appears where the source is already trying.
    explicit FakeGpsd(quint16 port = 0)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost, port));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *client = m_server.nextPendingConnection();
            // The newest client replaces the one before, so after a reconnect dropClient() acts on
            // the current connection.
            m_client = client;
            client->write(kVersion + '\n');
            connect(client, &QTcpSocket::readyRead, client, [this, client] {
                if (!client->readAll().contains("?WATCH"))
                    return;
                // The list is read when the watch request arrives. A test can therefore change it
                // between two connections, but a client already served gets nothing more.
                for (const QByteArray &report : reports)
                    client->write(report + '\n');
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    void dropClient()
    {
        // abort() closes the socket at once, without waiting for unsent data. The pointer is null
        // until a first client has connected.
        if (m_client)
            m_client->abort();
    }

    QList<QByteArray> reports;

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
};

// The probe gives its port up when it goes out of scope on return, so a source that tries the port
// finds nobody listening there.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

std::unique_ptr<GpsdSource> gpsdSource(quint16 port)
{
    return std::make_unique<GpsdSource>(QStringLiteral("gpsd:127.0.0.1:%1").arg(port), QStringLiteral("127.0.0.1"), port);
}

// Counts lines, not occurrences, so "once per outage" can be checked as an exact number.
int countContaining(const MessageLog &log, const QString &text)
{
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&](const QString &line) { return line.contains(text); }));
}
}

class GpsdSourceTest : public QObject
{
    Q_OBJECT

private slots:
    // A speed, course or accuracy of -1 means the report gave none. In rows that are not fixes the
    // zeros only fill the columns, since the test returns before comparing them.
    void reportsBecomeFixes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("course");
        QTest::addColumn<double>("accuracy");
        const int fix = int(GpsdReport::Kind::Fix);
        // The per-axis errors 3 and 4 would give 5, so 17.1 shows that eph takes precedence.
        QTest::newRow("3D fix with eph") << tpv(5, 3, R"(,"speed":13.89,"track":90.5,"eph":17.1,"epx":3,"epy":4)")
                                         << fix << 13.89 << 90.5 << 17.1;
        // Without eph the axis errors are combined: the root of 3² + 4² is 5. There is no track,
        // hence course -1.
        QTest::newRow("2D fix, errors per axis") << tpv(5, 2, R"(,"speed":2.5,"epx":3.0,"epy":4.0)") << fix << 2.5
                                                 << -1.0 << 5.0;
        QTest::newRow("no speed, no errors") << tpv(5, 3) << fix << -1.0 << -1.0 << -1.0;
        // gpsd's week-rollover guess dates a good fix years ahead; it is still the present.
        QTest::newRow("dated 2079: the machine's clock")
            << QByteArray(R"({"class":"TPV","mode":3,"time":"2079-03-15T12:00:05.000Z","lat":48.137,"lon":11.575,"speed":2.5})")
            << fix << 2.5 << -1.0 << -1.0;
        QTest::newRow("no time: the machine's clock")
            << QByteArray(R"({"class":"TPV","mode":2,"lat":48.137,"lon":11.575,"speed":2.5})") << fix << 2.5 << -1.0 << -1.0;
        // Mode 1 decides, even though this report carries a latitude and longitude too.
        QTest::newRow("no fix") << tpv(5, 1, R"(,"speed":0.0)") << int(GpsdReport::Kind::WithoutFix) << 0.0 << 0.0
                                << 0.0;
        // In GST, lat and lon are error estimates in metres; read as a position they would put the
        // car at 3° N, 4° E.
        QTest::newRow("error estimates") << QByteArray(R"({"class":"GST","time":"2024-03-15T12:00:05.000Z","lat":3.0,"lon":4.0})")
                                         << int(GpsdReport::Kind::Other) << 0.0 << 0.0 << 0.0;
        QTest::newRow("version") << kVersion << int(GpsdReport::Kind::Other) << 0.0 << 0.0 << 0.0;
    }
    void reportsBecomeFixes()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(double, speed);
        QFETCH(double, course);
        QFETCH(double, accuracy);
        auto data = std::make_unique<gps_data_t>();
        QCOMPARE(gps_unpack(json.data(), data.get()), 0);
        // The two clock readings bracket read(), so a fix stamped by the machine can be checked
        // without knowing its exact time.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const GpsdReport report = GpsdReport::read(*data);
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(int(report.kind), kind);
        if (report.kind != GpsdReport::Kind::Fix)
            return;
        QCOMPARE(report.location.coordinate().latitude, 48.137);
        QCOMPARE(report.location.coordinate().longitude, 11.575);
        if (report.clockTimed)
            QVERIFY(report.location.timestamp() >= before && report.location.timestamp() <= after);
        else
            QCOMPARE(report.location.timestamp(), at(5));
        // Row names matter here: a row expects the machine's clock exactly when its name contains
        // "clock".
        QCOMPARE(report.clockTimed, QByteArray(QTest::currentDataTag()).contains("clock"));
        QCOMPARE(report.location.speed(), speed);
        QCOMPARE(report.location.course(), course);
        QVERIFY2(qAbs(report.location.horizontalAccuracy() - accuracy) < 1e-9,
                 qPrintable(QString::number(report.location.horizontalAccuracy())));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "gpsd" << true;
        QTest::newRow("host") << "gpsd:car-pc.local" << true;
        QTest::newRow("host and port") << "gpsd:127.0.0.1:2948" << true;
        // The brackets keep the address's own colons apart from the one before the port.
        QTest::newRow("IPv6") << "gpsd:[::1]:2947" << true;
        QTest::newRow("port not a number") << "gpsd:localhost:gps" << false;
        QTest::newRow("port out of range") << "gpsd:localhost:70000" << false;
        QTest::newRow("path") << "gpsd:localhost:2947/dev" << false;
        QTest::newRow("no host") << "gpsd::2947" << false;
        QTest::newRow("not gpsd") << "gpsdx" << false;
    }
    void addresses()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, valid);
        const FixSourceFactory::Result made = FixSourceFactory::make(sourceName);
        QVERIFY2(bool(made.source) == valid, qPrintable(made.error));
        if (valid)
            QCOMPARE(made.source->description(), sourceName);
        else
            QVERIFY(made.error.startsWith(sourceName) || made.error.startsWith(QLatin1String("unknown GPS source")));
    }

    // One fix per epoch, a repeated report dropped; a gpsd that is not there yet, or goes away, is reported
    // once per outage and tried again until it answers.
    void followsGpsdThroughOutages()
    {
        LocationTestEnvironment environment;
        MessageLog log;
        const quint16 port = freePort();
        auto owned = gpsdSource(port);
        GpsdSource *source = owned.get();
        QSignalSpy fixes(source, &FixSource::fixAvailable);
        source->start();
        // Nothing listens on the port yet, so this is the first outage.
        QTRY_COMPARE_WITH_TIMEOUT(countContaining(log, QStringLiteral("is not reachable")), 1, 5000);

        FakeGpsd gpsd(port);
        // By report: second 0 is a fix; second 0 again is a repeat, though its mode is better; GST
        // is ignored; second 1 in mode 1 has no fix; second 2 is a fix; second 1, now with a fix,
        // counts although it is older than the last. That makes three fixes, one repeat and one
        // without a fix.
        gpsd.reports = {tpv(0, 2, R"(,"speed":1.0)"), tpv(0, 3, R"(,"speed":1.0,"eph":17.1)"),
                        R"({"class":"GST","time":"2024-03-15T12:00:00.000Z","lat":3.0,"lon":4.0})",
                        tpv(1, 1), tpv(2, 3, R"(,"speed":2.0)"), tpv(1, 3, R"(,"speed":9.0)")};
        // The source connects only when its next retry comes round, so the limit is measured in
        // retry intervals.
        QTRY_COMPARE_WITH_TIMEOUT(fixes.count(), 3, 3 * GpsdSource::kRetryIntervalMs);
        QCOMPARE(fixes.at(0).first().value<CLLocation>().timestamp(), at(0));
        QCOMPARE(fixes.at(1).first().value<CLLocation>().timestamp(), at(2));
        QCOMPARE(fixes.at(1).first().value<CLLocation>().speed(), 2.0);
        QCOMPARE(fixes.at(2).first().value<CLLocation>().timestamp(), at(1));
        QCOMPARE(source->counts().repeated, 1);
        QCOMPARE(source->counts().withoutFix, 1);
        QCOMPARE(source->counts().fixes, 3);
        QVERIFY(log.contains(QStringLiteral("connected to gpsd at 127.0.0.1:%1").arg(port)));

        // Replaced before the drop, since the source asks for reports again as soon as it
        // reconnects.
        gpsd.reports = {tpv(3, 3, R"(,"speed":3.0)")};
        gpsd.dropClient();
        QTRY_COMPARE_WITH_TIMEOUT(fixes.count(), 4, 3 * GpsdSource::kRetryIntervalMs);
        QCOMPARE(fixes.at(3).first().value<CLLocation>().speed(), 3.0);
        QCOMPARE(countContaining(log, QStringLiteral("is not reachable")), 2);
        QVERIFY(!source->isFinished());
    }

    // Stopped, the source neither connects nor retries.
    void stoppedSourceStaysAway()
    {
        LocationTestEnvironment environment;
        MessageLog log;
        FakeGpsd gpsd;
        auto source = gpsdSource(gpsd.port());
        gpsd.reports = {tpv(0, 3)};
        QSignalSpy fixes(source.get(), &FixSource::fixAvailable);
        source->start();
        source->stop();
        // Spins the event loop, so a connection left over from start() would have the chance to
        // deliver its fix.
        QTest::qWait(GpsdSource::kRetryIntervalMs / 2);
        QCOMPARE(fixes.count(), 0);
        // The fix arriving now shows that the silence before was due to stop(), and that a stopped
        // source can be started again.
        source->start();
        QTRY_COMPARE(fixes.count(), 1);
    }
};

QTEST_GUILESS_MAIN(GpsdSourceTest)
#include "test_gpsd_source.moc"
