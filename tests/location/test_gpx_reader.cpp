#include "LocationTestSupport.h"
#include "platform/location/gpx/GpxReader.h"

#include <QTest>

namespace {
RecordedFixes readGpx(const QByteArray &text)
{
    return GpxReader::read(text);
}

// One thousandth of a degree of longitude on the equator, and of latitude at the equator (WGS84).
constexpr double kEquatorLongitudeStep = 111.31949;
constexpr double kEquatorLatitudeStep = 110.57439;
}

class GpxReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void readsSpeedFromTheFileOrFromDistanceOverTime()
    {
        const RecordedFixes recorded = readGpx(fixture(QStringLiteral("track.gpx")));
        QVERIFY2(recorded.error.isEmpty(), qPrintable(recorded.error));
        struct Expected
        {
            int second;
            double speed;
            double course;
            double accuracy;
        };
        const QList<Expected> expected = {
            {0, 3.5, 45, 7.5},                      // track point extension; hdop 1.5 x 5 m
            {10, 4.5, 90, -1},                      // GPX 1.0 <speed>; course from the way travelled
            {20, -1, -1, -1},                       // a new segment: no previous point to measure from
            {30, kEquatorLongitudeStep / 10, 90, -1}, // 0.001 degree east in 10 s
            {40, kEquatorLatitudeStep / 10, 0, -1},   // 0.001 degree north in 10 s
        };
        QCOMPARE(recorded.fixes.size(), expected.size());
        const QDateTime start(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const CLLocation &fix = recorded.fixes[i];
            QCOMPARE(fix.timestamp(), start.addSecs(expected[i].second));
            QVERIFY2(std::abs(fix.speed() - expected[i].speed) < 1e-4, qPrintable(QString::number(fix.speed())));
            QVERIFY2(std::abs(fix.course() - expected[i].course) < 1e-6, qPrintable(QString::number(fix.course())));
            QCOMPARE(fix.horizontalAccuracy(), expected[i].accuracy);
        }
        QCOMPARE(recorded.counts.repeated, 1);    // the second point at 12:00:30, where the first was
        QCOMPARE(recorded.counts.untimed, 1);
        QCOMPARE(recorded.counts.corruptLines, 1); // latitude 95
    }

    // A point marked as taken without a fix carries the receiver's stale figures (here a speed
    // and a jump of a kilometre): no reading, counted as such, and the next point's speed is
    // measured from the last one with a fix.
    void pointsWithoutAFixAreNoReadings_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("GPX 1.0") << QByteArray("<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">");
        QTest::newRow("GPX 1.1") << QByteArray("<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">");
    }
    void pointsWithoutAFixAreNoReadings()
    {
        QFETCH(QByteArray, header);
        const RecordedFixes recorded = readGpx(
            header +
            "<trk><name>Tunnel</name><trkseg>"
            "<trkpt lat=\"0\" lon=\"0\"><time>2024-03-15T12:00:00Z</time><fix>3d</fix></trkpt>"
            "<trkpt lat=\"0\" lon=\"0.01\"><time>2024-03-15T12:00:10Z</time><speed>55</speed><fix> none </fix></trkpt>"
            "<trkpt lat=\"0\" lon=\"0.002\"><time>2024-03-15T12:00:20Z</time><fix>2d</fix></trkpt>"
            "</trkseg></trk></gpx>");
        QVERIFY2(recorded.error.isEmpty(), qPrintable(recorded.error));
        QCOMPARE(recorded.counts.withoutFix, 1);
        QCOMPARE(recorded.fixes.size(), 2);
        QCOMPARE(recorded.fixes[1].timestamp().time(), QTime(12, 0, 20));
        QVERIFY2(std::abs(recorded.fixes[1].speed() - 2 * kEquatorLongitudeStep / 20) < 1e-4,
                 qPrintable(QString::number(recorded.fixes[1].speed())));
    }

    void reportsFilesItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not XML") << QByteArray("$GPRMC,120000,A,4807.0,N,01131.0,E,0,0,150324,,,A*00\n");
        QTest::newRow("cut off") << QByteArray("<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>2024-03-15T12:00:00Z");
        QTest::newRow("no track") << QByteArray("<gpx><wpt lat=\"1\" lon=\"1\"/></gpx>");
        QTest::newRow("no timed track point")
            << QByteArray("<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"><time>1970-01-01T00:00:00Z</time></trkpt>"
                          "<trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>");
    }
    void reportsFilesItCannotRead()
    {
        QFETCH(QByteArray, text);
        const RecordedFixes recorded = readGpx(text);
        QVERIFY(!recorded.error.isEmpty());
        QVERIFY(!recorded.error.contains(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(GpxReaderTest)
#include "test_gpx_reader.moc"
