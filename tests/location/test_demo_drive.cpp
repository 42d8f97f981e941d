/*
 * Checks the packaged demo recording in three ways: byte for byte against what DemoDrive and
 * NmeaWriter produce, by the shape of the drive after NmeaDecoder has read it back, and through
 * the `demo` source. The shape test counts fixes as seconds, which works because it first shows
 * that neighbouring fixes are one second apart.
 */
#include "LocationTestSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/nmea/NmeaWriter.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/location/tools/DemoDrive.h"

#include <QTest>
#include <numeric>

namespace {
// One km/h in metres per second, the unit of a fix's speed: 80 * kKmh is about 22.2.
constexpr double kKmh = SpeedUnits::metresPerSecond(1);

QByteArray packagedDemo()
{
    QFile file(Bundle::main().pathForResource(QStringLiteral("demo"), QStringLiteral("nmea")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs of consecutive fixes for which `test` holds, as lengths in fixes.
QList<int> runs(const QList<CLLocation> &fixes, const std::function<bool(const CLLocation &)> &test)
{
    // For the speeds 0, 0, 5, 0 and a test for standing still, the result is 2, 1: the 5 closes
    // the first run and the end of the list closes the second.
    QList<int> lengths;
    int length = 0;
    for (const CLLocation &fix : fixes) {
        if (test(fix)) {
            ++length;
        } else if (length > 0) {
            lengths << length;
            length = 0;
        }
    }
    // A run that lasts to the final fix has no failing fix behind it to close it. Without this
    // step the parking at the end would be lost and the drive would show two stops instead of
    // three.
    if (length > 0)
        lengths << length;
    return lengths;
}
}

class DemoDriveTest : public QObject
{
    Q_OBJECT

private slots:
    // The packaged file is what the generator writes now: nobody edited it by hand or forgot to
    // regenerate it.
    void packagedDriveIsTheGeneratorsOutput()
    {
        const QByteArray packaged = packagedDemo();
        // A resource that can't be opened also reads as empty, so this tells a missing file from
        // an outdated one.
        QVERIFY(!packaged.isEmpty());
        QVERIFY(packaged == NmeaWriter::write(DemoDrive::fixes()));
    }

    void isABelievableDrive()
    {
        const RecordedFixes drive = NmeaDecoder::decode(packagedDemo());
        const QList<CLLocation> &fixes = drive.fixes;
        QCOMPARE(drive.counts.skipped(), 0);
        for (qsizetype i = 1; i < fixes.size(); ++i)
            QCOMPARE(fixes[i - 1].timestamp().secsTo(fixes[i].timestamp()), 1);
        const qint64 seconds = fixes.first().timestamp().secsTo(fixes.last().timestamp());
        QVERIFY2(seconds >= 3 * 60 && seconds <= 10 * 60, qPrintable(QString::number(seconds)));

        const auto stopped = [](const CLLocation &fix) { return fix.speed() < 1 * kKmh; };
        const QList<int> stops = runs(fixes, stopped);
        QCOMPARE(stops.size(), 3); // parked at the start, the red light, parked at the end
        QVERIFY(stops[1] >= 18 && stops[1] <= 25);

        const QList<int> highway = runs(fixes, [](const CLLocation &fix) { return fix.speed() >= 80 * kKmh; });
        // A single run means that the fast stretch is never interrupted by a dip below 80 km/h.
        QCOMPARE(highway.size(), 1);
        QVERIFY(highway[0] >= 60);
        const QList<int> town = runs(fixes, [](const CLLocation &fix) {
            return fix.speed() >= 20 * kKmh && fix.speed() <= 55 * kKmh;
        });
        // Town driving may fall into several runs, split by stops or faster stretches, so their
        // lengths are added up: at least 90 seconds in total.
        QVERIFY(std::accumulate(town.begin(), town.end(), 0) >= 90);
        for (const CLLocation &fix : fixes)
            QVERIFY(fix.speed() < 130 * kKmh);
    }

    void demoSourceReplaysIt()
    {
        const FixSourceFactory::Result demo = FixSourceFactory::make(QStringLiteral("demo"), 0);
        QVERIFY2(demo.source, qPrintable(demo.error));
        QCOMPARE(*demo.source->firstFixTime(), DemoDrive::fixes().first().timestamp());
    }
};

QTEST_GUILESS_MAIN(DemoDriveTest)
#include "test_demo_drive.moc"
