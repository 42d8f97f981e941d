// Odd but real readings and corrupt figures, as NMEA and GPX recordings of our own: every
// reading is delivered, nothing a receiver cannot report gets through, and every skip is counted.
#include "LocationTestSupport.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/gpx/GpxReader.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/nmea/NmeaWriter.h"

#include <QTest>

namespace {
constexpr double kKnot = SpeedUnits::MetresPerSecondPerKnot;

// An RMC with status A; each call moves east by a thousandth of a minute, as a moving car does.
QByteArray rmc(const char *time, const char *knots = "10.0", const char *date = "150324")
{
    // The counter runs on across rows and tests, so two calls never give the same position. The
    // first call gives 1131.001, padded to "01131.0010": three digits of degrees, then the
    // minutes.
    static int step = 0;
    const QByteArray longitude = QByteArray::number(1131.0 + 0.001 * ++step, 'f', 4).rightJustified(10, '0');
    return NmeaWriter::sentence(QByteArray("GPRMC,") + time + ",A,4807.0000,N," + longitude + ",E," + knots
                                + ",90.0," + date + ",,,A");
}

QByteArray gpx(const QByteArray &points)
{
    return "<gpx version=\"1.1\"><trk><trkseg>" + points + "</trkseg></trk></gpx>";
}

// Latitude stays 0, so distance depends on longitude alone: 0.0001 degrees along the equator is
// about 11.13 m, which is 11.13 m/s when the points are one second apart.
QByteArray trackPoint(const char *longitude, const char *time, const QByteArray &more = {})
{
    return QByteArray("<trkpt lat=\"0\" lon=\"") + longitude + "\"><time>" + time + "</time>" + more + "</trkpt>";
}

// Picks the reader by how the text starts, so NMEA and GPX rows can share one table and one test
// body.
RecordedFixes read(const QByteArray &text)
{
    return text.startsWith("<gpx") ? GpxReader::read(text) : NmeaDecoder::decode(text);
}
}

class OddReadingsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyReadingShownNoNonsense_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("times");   // of the fixes delivered, "HH:mm:ss" UTC
        QTest::addColumn<QList<double>>("speeds"); // m/s, -1 unknown
        QTest::addColumn<int>("repeated");
        QTest::addColumn<int>("untimed");
        QTest::addColumn<QString>("error");

        // The third fix has the time of the first but another longitude, so it is a reading of its
        // own and the repeated count stays 0.
        QTest::newRow("NMEA: time one second back")
            << rmc("124342") + rmc("124341") + rmc("124342") << QStringList{"12:43:42", "12:43:41", "12:43:42"}
            << QList<double>{10 * kKnot, 10 * kKnot, 10 * kKnot} << 0 << 0 << QString();
        QTest::newRow("NMEA: captures joined, 52 minutes back")
            << rmc("130000") + rmc("130001") + rmc("120800") + rmc("120801")
            << QStringList{"13:00:00", "13:00:01", "12:08:00", "12:08:01"} << QList<double>{-2, -2, -2, -2} << 0 << 0
            << QString();
        // Kept in a variable because a second call to rmc would move the position, and the epoch
        // would no longer be a repeat.
        const QByteArray once = rmc("120001");
        QTest::newRow("NMEA: an epoch written twice")
            << rmc("120000") + once + once << QStringList{"12:00:00", "12:00:01"} << QList<double>{-2, -2} << 1 << 0
            << QString();
        // A speed above the limit costs the fix only its speed, which becomes -1; time and
        // position are still delivered.
        QTest::newRow("NMEA: 1 000 knots is the limit")
            << rmc("120000", "1000.0") + rmc("120001", "1000.1") + rmc("120002", "999999.9")
            << QStringList{"12:00:00", "12:00:01", "12:00:02"} << QList<double>{1000 * kKnot, -1, -1} << 0 << 0
            << QString();
        // GPS time starts at 1980-01-06 00:00:00 UTC, so the second before it counts as untimed.
        // The date is ddmmyy with a two-digit year: 80 has to be read as 1980, while the 79 of the
        // next row means 2079.
        QTest::newRow("NMEA: before GPS time, and its first day")
            << rmc("235959", "1.0", "050180") + rmc("000000", "1.0", "060180") << QStringList{"00:00:00"}
            << QList<double>{-2} << 0 << 1 << QString();
        // A bad date ahead of now would carry a replay's clock with it for the rest of the log.
        QTest::newRow("NMEA: one fix dated 2079")
            << rmc("120000") + rmc("120001", "10.0", "150379") + rmc("120002") << QStringList{"12:00:00", "12:00:02"}
            << QList<double>{-2, -2} << 0 << 1 << QString();
        // Read once, so that the sentences and the expected time below come from the same instant.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto fixAt = [](const QDateTime &time) {
            return rmc(time.toString("HHmmss").toLatin1(), "10.0", time.toString("ddMMyy").toLatin1());
        };
        // The limit of 24 hours lies between the two fixes: 20 hours ahead is delivered, 26 hours
        // ahead is counted as untimed.
        QTest::newRow("NMEA: up to a day ahead of the machine's clock")
            << fixAt(now.addSecs(20 * 3600)) + fixAt(now.addSecs(26 * 3600))
            << QStringList{now.addSecs(20 * 3600).toString("HH:mm:ss")} << QList<double>{-2} << 0 << 1 << QString();
        // Hour 24 and day 32 of month 13 are well-formed digits but no real time or date. The four
        // bad sentences count as untimed, not as corrupt lines, and the good one after them still
        // gets through.
        QTest::newRow("NMEA: time missing or unreadable, date unreadable")
            << rmc("") + rmc("12xx00") + rmc("240000") + rmc("120000", "1.0", "321399") + rmc("120001")
            << QStringList{"12:00:01"} << QList<double>{-2} << 0 << 4 << QString();

        // Still a finite double, so a test for NaN or infinity alone would let it pass.
        const QByteArray speed1e308 = "<speed>1e308</speed>";
        // The first point has no earlier one to derive a speed from, so it stays unknown. The
        // second falls back on distance over time: 0.0001 degrees in 1 s gives 11.1319 m/s. The
        // third would have covered nearly a whole degree, about 111 km, in one second, so its
        // derived speed is dropped as well.
        QTest::newRow("GPX: speeds no receiver reports")
            << gpx(trackPoint("0", "2024-03-15T12:00:00Z", speed1e308)
                   + trackPoint("0.0001", "2024-03-15T12:00:01Z", "<speed>nan</speed>")
                   + trackPoint("1", "2024-03-15T12:00:02Z"))
            << QStringList{"12:00:00", "12:00:01", "12:00:02"} << QList<double>{-1, 11.1319, -1} << 0 << 0
            << QString();
        // No speed can be derived over an interval of -5 s or of zero, hence -1 throughout. Only
        // the last point matches its predecessor in both time and place, so it alone is a repeat.
        QTest::newRow("GPX: time back and time repeated at another place")
            << gpx(trackPoint("0", "2024-03-15T12:00:10Z") + trackPoint("0.0001", "2024-03-15T12:00:05Z")
                   + trackPoint("0.0002", "2024-03-15T12:00:05Z") + trackPoint("0.0002", "2024-03-15T12:00:05Z"))
            << QStringList{"12:00:10", "12:00:05", "12:00:05"} << QList<double>{-1, -1, -1} << 1 << 0 << QString();
        QTest::newRow("GPX: before GPS time, unreadable, missing")
            << gpx(trackPoint("0", "1980-01-05T23:59:59Z") + trackPoint("0", "yesterday")
                   + "<trkpt lat=\"0\" lon=\"0\"></trkpt>" + trackPoint("0", "1980-01-06T00:00:00Z"))
            << QStringList{"00:00:00"} << QList<double>{-1} << 0 << 3 << QString();
        // The skipped point must not serve as the previous one: the last speed is measured from
        // the first point, 0.0002 degrees in 2 s, which is again 11.1319 m/s.
        QTest::newRow("GPX: a point dated 2079")
            << gpx(trackPoint("0", "2024-03-15T12:00:00Z") + trackPoint("0.0001", "2079-03-15T12:00:01Z") +
                   trackPoint("0.0002", "2024-03-15T12:00:02Z"))
            << QStringList{"12:00:00", "12:00:02"} << QList<double>{-1, 11.1319} << 0 << 1 << QString();
        // Having only untimed points is an error for the recording as a whole, and both points are
        // still counted.
        QTest::newRow("GPX: no timed track points")
            << gpx(trackPoint("0", "1970-01-01T00:00:00Z") + "<trkpt lat=\"0\" lon=\"0\"/>") << QStringList()
            << QList<double>() << 0 << 2 << QStringLiteral("no timed track points");
    }
    // Speeds of -2 in the table are not checked.
    void everyReadingShownNoNonsense()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, times);
        QFETCH(QList<double>, speeds);
        QFETCH(int, repeated);
        QFETCH(int, untimed);
        QFETCH(QString, error);
        const RecordedFixes recorded = read(text);
        QStringList delivered;
        for (const CLLocation &fix : recorded.fixes)
            delivered << fix.timestamp().toString(QStringLiteral("HH:mm:ss"));
        // Has to come before the speeds: a wrong number of fixes ends the test here, so the
        // indexing below stays in range.
        QCOMPARE(delivered, times);
        for (qsizetype i = 0; i < speeds.size(); ++i) {
            if (speeds[i] != -2)
                QVERIFY2(std::abs(recorded.fixes[i].speed() - speeds[i]) < 1e-3,
                         qPrintable(QStringLiteral("fix %1: %2").arg(i).arg(recorded.fixes[i].speed())));
        }
        QCOMPARE(recorded.counts.repeated, repeated);
        QCOMPARE(recorded.counts.untimed, untimed);
        QCOMPARE(recorded.counts.corruptLines, 0);
        QCOMPARE(recorded.error, error);
    }

    void aLiveReceiverShowsEveryFixWhateverItsDate_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("ownTimes"); // "HH:mm:ss" UTC, or "now" for the machine's clock
        // A receiver's week-number rollover dates every fix years ahead; its position and speed
        // are still good.
        QTest::newRow("every fix dated 2079")
            << rmc("120000", "10.0", "150379") + rmc("120001", "10.0", "150379") << QStringList{"now", "now"};
        // Only the misdated fix takes the machine's time; its neighbours keep their own.
        QTest::newRow("one fix dated 2079 among good ones")
            << rmc("120000") + rmc("120001", "10.0", "150379") + rmc("120002")
            << QStringList{"12:00:00", "now", "12:00:02"};
        QTest::newRow("time missing, date unreadable")
            << rmc("") + rmc("120000", "10.0", "321399") << QStringList{"now", "now"};
    }
    // What a recording skips as untimed, a live receiver reports as now.
    void aLiveReceiverShowsEveryFixWhateverItsDate()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, ownTimes);
        QList<CLLocation> fixes;
        NmeaDecoder live([&fixes](const CLLocation &fix) { fixes.append(fix); }, NmeaDecoder::Timing::Live);
        // Taken on both sides of feed and finish, so a fix stamped from the machine's clock has to
        // lie between the two.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        live.feed(text);
        live.finish();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(fixes.size(), ownTimes.size());
        for (qsizetype i = 0; i < fixes.size(); ++i) {
            const QDateTime time = fixes[i].timestamp();
            if (ownTimes[i] == QLatin1String("now"))
                QVERIFY2(time >= before && time <= after, qPrintable(time.toString(Qt::ISODate)));
            else
                QCOMPARE(time.toString(QStringLiteral("HH:mm:ss")), ownTimes[i]);
            // Replacing the time must leave the speed alone: each sentence carries 10 knots.
            QVERIFY(std::abs(fixes[i].speed() - 10 * kKnot) < 1e-3);
        }
        QCOMPARE(live.counts().untimed, 0);
        QCOMPARE(live.counts().clockTimed, int(ownTimes.count(QStringLiteral("now"))));
        // The same text read as a recording loses exactly the fixes marked "now": with one of
        // three misdated, two remain.
        QCOMPARE(NmeaDecoder::decode(text).fixes.size(), ownTimes.size() - ownTimes.count(QStringLiteral("now")));
    }
};

QTEST_GUILESS_MAIN(OddReadingsTest)
#include "test_odd_readings.moc"
