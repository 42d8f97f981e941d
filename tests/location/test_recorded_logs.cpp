// Replays the real receivers' logs of the shared data folder (TACHORA_SHARED_DATA/gps), which
// are kept outside the repository; skipped when the folder is absent.
#include "LocationTestSupport.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/sources/FixSourceFactory.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {
QString gpsFolder()
{
    const QString shared = qEnvironmentVariable("TACHORA_SHARED_DATA");
    return shared.isEmpty() ? QString() : QDir(shared).filePath(QStringLiteral("gps"));
}
}

class RecordedLogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (gpsFolder().isEmpty() || !QDir(gpsFolder()).exists())
            QSKIP("no shared GPS logs here (TACHORA_SHARED_DATA/gps)");
    }

    // Figures from the logs' own description: fixes with status A, dropouts, repeated or
    // backward times, untimed points, and the top speed.
    void replaysEveryLog_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<int>("fixes");
        QTest::addColumn<int>("withoutFix");
        QTest::addColumn<int>("repeated");
        QTest::addColumn<int>("untimed");
        QTest::addColumn<int>("corrupt");
        QTest::addColumn<double>("maxKmh");
        QTest::addColumn<double>("worstAccuracy"); // -1: not checked

        const auto sourceFor = [](const char *kind, const char *file) {
            return QStringLiteral("%1:%2").arg(QLatin1String(kind), QDir(gpsFolder()).filePath(QLatin1String(file)));
        };
        // Its RMC with status V mostly come without a time; each is counted all the same.
        QTest::newRow("Geko, Regensburg") << sourceFor("nmea", "20100411_Geko_Regensburg.txt") << 774 << 16 << 0 << 0
                                          << 0 << 104.5 << -1.0;
        // Time steps back twice (12:43:41, 12:43:42, 12:43:41, 12:43:42) while the car moves on:
        // all are readings. One GGA gives its HDOP as "0NaN".
        QTest::newRow("Munich") << sourceFor("nmea", "munich-gps.nmea") << 1847 << 20 << 0 << 0 << 1 << 62.4 << -1.0;
        // GST sigmas of about 1 m: accuracy near 1.4 m, where HDOP x 5 m would say near 3 m.
        QTest::newRow("u-blox, standing") << sourceFor("nmea", "ublox-neo-m9n-nmea.log") << 61 << 0 << 0 << 0 << 0 << 0.2
                                          << 1.5;
        QTest::newRow("eTrex, one line") << sourceFor("gpx", "around-visnjan-with-car.gpx") << 104 << 0 << 0 << 0 << 0 << 93.6
                                         << -1.0;
        // 78 points repeat the time of the point before; 5 of them the position too.
        QTest::newRow("MTK logger") << sourceFor("gpx", "mtk_logger_m241.gpx") << 1194 << 0 << 5 << 0 << 0 << 66.3 << -1.0;
        // A track lost its times.
        QTest::newRow("hike") << sourceFor("gpx", "korita-zbevnica.gpx") << 513 << 0 << 0 << 358 << 0 << 5.9 << -1.0;
    }
    void replaysEveryLog()
    {
        QFETCH(QString, sourceName);
        QFETCH(int, fixes);
        QFETCH(int, withoutFix);
        QFETCH(int, repeated);
        QFETCH(int, untimed);
        QFETCH(int, corrupt);
        QFETCH(double, maxKmh);
        QFETCH(double, worstAccuracy);
        LocationTestEnvironment environment;
        FixSourceFactory::Result made = FixSourceFactory::make(sourceName, 0);
        QVERIFY2(made.source, qPrintable(made.error));
        FixSource *source = made.source.get();

        RecordingDelegate delegate;
        CLLocationManager manager;
        manager.setDelegate(&delegate);
        QSignalSpy finished(&LocationService::shared(), &LocationService::sourceFinished);
        LocationService::shared().setSource(std::move(made.source));
        manager.startUpdatingLocation();
        QVERIFY(finished.wait(60000));

        const FixReadCounts counts = source->counts();
        QCOMPARE(delegate.fixes.size(), fixes);
        QCOMPARE(counts.withoutFix, withoutFix);
        QCOMPARE(counts.repeated, repeated);
        QCOMPARE(counts.untimed, untimed);
        QCOMPARE(counts.badChecksums, 0);
        QCOMPARE(counts.corruptLines, corrupt);
        double topSpeed = 0;
        double accuracy = 0;
        for (const CLLocation &fix : std::as_const(delegate.fixes)) {
            topSpeed = std::max(topSpeed, SpeedUnits::kilometresPerHour(fix.speed()));
            accuracy = std::max(accuracy, fix.horizontalAccuracy());
        }
        QVERIFY2(std::abs(topSpeed - maxKmh) < 0.5, qPrintable(QString::number(topSpeed)));
        if (worstAccuracy >= 0)
            QVERIFY2(accuracy <= worstAccuracy, qPrintable(QString::number(accuracy)));
    }
};

QTEST_GUILESS_MAIN(RecordedLogsTest)
#include "test_recorded_logs.moc"
