/*
 * Runs the system position source against Qt Positioning's NMEA plugin, which reads from a local
 * socket the test controls. One test serves a fixture log over that socket and compares the fixes
 * reaching the delegate with the same log decoded directly. The other takes away the plugin, the
 * connection or the data, and expects the source to end as failed. Both go through the shared
 * LocationService, so a LocationTestEnvironment is set up first in each.
 */
#include "LocationTestSupport.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/sources/SystemSource.h"
#include "support/NmeaSocketServer.h"
#include "support/UnusedPort.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Both the socket server and the direct decoding use this log, so the expected values come from
// the very text that was sent.
const QString kFixture = QStringLiteral("speeds.nmea");

// Qt Positioning's NMEA plugin reading a socket: the path a desktop's position service takes,
// with a receiver the test controls.
SystemSource::Backend nmeaPlugin(const QString &address)
{
    return {QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), address}}};
}
}

// The system's position source, run through Qt Positioning itself.
class SystemSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { showAllPositioningPlugins(); }

    void fixesComeThroughQtPositioning()
    {
        LocationTestEnvironment environment;
        NmeaSocketServer receiver(fixturePath(kFixture));
        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        manager.startUpdatingLocation();
        LocationService::shared().setSource(SystemSource::create(nmeaPlugin(receiver.address())));
        // Checked before the event loop runs again, so no fix can have arrived yet.
        QCOMPARE(LocationService::shared().status().state, LocationStatus::State::Searching);

        const QList<CLLocation> logged = NmeaDecoder::decode(fixture(kFixture)).fixes;
        // Fixes arrive through the event loop, which this wait keeps running. The last logged
        // timestamp marks the end of the replay.
        QTRY_VERIFY_WITH_TIMEOUT(
            !delegate.fixes.isEmpty() && delegate.fixes.last().timestamp() == logged.last().timestamp(), 10000);
        QCOMPARE(LocationService::shared().status().state, LocationStatus::State::Receiving);
        QCOMPARE(LocationService::shared().status().origin, FixOrigin{});
        // Each logged epoch arrives with its position, speed over ground and time.
        for (const CLLocation &fix : delegate.fixes) {
            // Fixes are paired by timestamp, not by index; one whose time matches no logged epoch
            // fails the test.
            const auto same = std::find_if(logged.begin(), logged.end(), [&](const CLLocation &epoch) {
                return epoch.timestamp() == fix.timestamp();
            });
            QVERIFY2(same != logged.end(), qPrintable(fix.timestamp().toString(Qt::ISODate)));
            // Both sides parse the same digits, so the tolerance, about 0.1 mm on the ground,
            // covers only floating-point error.
            QVERIFY(qAbs(fix.coordinate().latitude - same->coordinate().latitude) < 1e-9);
            QVERIFY(qAbs(fix.coordinate().longitude - same->coordinate().longitude) < 1e-9);
            QVERIFY2(qAbs(fix.speed() - same->speed()) < 1e-3, qPrintable(QString::number(fix.speed())));
        }
    }

    void failsWhenThereIsNoPosition_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<bool>("silentReceiver");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no backend") << "no-such-plugin" << false << "no position service is available";
        QTest::newRow("receiver refuses the connection") << "nmea" << false << "";
        QTest::newRow("receiver never sends a fix") << "nmea" << true << "no position within 10 s";
    }

    void failsWhenThereIsNoPosition()
    {
        QFETCH(QString, plugin);
        QFETCH(bool, silentReceiver);
        QFETCH(QString, reason);
        LocationTestEnvironment environment;
        NmeaSocketServer silent;
        // The refused connection needs a port where nobody listens; the silent receiver has one
        // that accepts but sends nothing.
        const QString address =
            silentReceiver ? silent.address() : QStringLiteral("socket://127.0.0.1:%1").arg(unusedPort());
        CLLocationManager manager;
        manager.startUpdatingLocation();
        // The spy has to exist before the source is set, or an end signalled at once would go
        // unseen.
        QSignalSpy finished(&LocationService::shared(), &LocationService::sourceFinished);
        LocationService::shared().setSource(SystemSource::create({plugin, {{QStringLiteral("nmea.source"), address}}}));
        // Whoever sets the source connects to its end afterwards, so it never ends on the spot.
        QCOMPARE(finished.count(), 0);

        // The silent receiver fails only when the first-fix timeout runs out, so the wait is 2 s
        // longer than that.
        QVERIFY(finished.wait(SystemSource::kFirstFixTimeoutMs + 2000));
        const auto end = finished.first().first().value<FixSourceEnd>();
        QCOMPARE(end.kind, FixSourceEnd::Kind::Failed);
        QVERIFY2(end.reason.contains(reason), qPrintable(end.reason));
        const LocationStatus status = LocationService::shared().status();
        QCOMPARE(status.state, LocationStatus::State::Failed);
        // The status keeps the reason after the signal, for readers who ask later.
        QCOMPARE(status.reason, end.reason);
        QCOMPARE(status.origin.notFound, QStringList{QStringLiteral("system")});
    }
};

QTEST_GUILESS_MAIN(SystemSourceTest)
#include "test_system_source.moc"
