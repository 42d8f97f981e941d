/*
 * Checks the NMEA writer in two ways: its checksum against a fixed sentence, and whole fixes by
 * writing each one and decoding the text again. Each data row holds one fix, which must come back
 * as exactly one fix with nothing skipped. Coordinates, speed, course and accuracy may differ by a
 * rounding tolerance, the timestamp not at all.
 */
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/nmea/NmeaWriter.h"

#include <QTest>

class NmeaWriterTest : public QObject
{
    Q_OBJECT

private slots:
    // The checksum of a sentence a real receiver wrote.
    void checksumMatchesAReceiver()
    {
        QCOMPARE(NmeaWriter::sentence("GPRMC,124022.00,A,4810.8509,N,01133.9095,E,008.5,171.1,010409,002.0,E,A"),
                 QByteArray("$GPRMC,124022.00,A,4810.8509,N,01133.9095,E,008.5,171.1,010409,002.0,E,A*3B\r\n"));
    }

    void roundTripsThroughTheDecoder_data()
    {
        QTest::addColumn<CLLocation>("fix");
        const QDateTime time(QDate(2024, 6, 14), QTime(8, 15, 0), Qt::UTC);
        QTest::newRow("north east") << CLLocation({47.06604, 15.43012}, 4.2, 80.5, 13.9, time);
        QTest::newRow("south west") << CLLocation({-33.4489, -70.6693}, 12.0, 359.9, 0.5, time);
        // rounds up to a whole degree: the minutes must carry, never read 60
        QTest::newRow("minutes carry") << CLLocation({10.99999999, -0.999999999}, 3.0, 0, 0, time);
        // Here -1 means unknown and has to come back as -1: a 0 read back would turn an unknown
        // speed into standing still.
        QTest::newRow("no speed, course or accuracy") << CLLocation({1.5, 2.5}, -1, -1, -1, time);
        // The half second has to survive: rounded up to a whole second, the time would fall in
        // 2024 and fail the exact comparison.
        QTest::newRow("just before midnight")
            << CLLocation({1, 2}, 5, 10, 30, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 500), Qt::UTC));
    }
    void roundTripsThroughTheDecoder()
    {
        QFETCH(CLLocation, fix);
        const RecordedFixes recorded = NmeaDecoder::decode(NmeaWriter::write({fix}));
        QCOMPARE(recorded.counts.skipped(), 0);
        QCOMPARE(recorded.fixes.size(), 1);
        const CLLocation &read = recorded.fixes[0];
        // One unit in the fifth decimal of a minute: about 1.7e-7 degrees, or 2 cm of latitude.
        const double minuteUnitDegrees = 1e-5 / 60;
        QVERIFY(std::abs(read.coordinate().latitude - fix.coordinate().latitude) <= minuteUnitDegrees);
        QVERIFY(std::abs(read.coordinate().longitude - fix.coordinate().longitude) <= minuteUnitDegrees);
        QVERIFY(std::abs(read.speed() - fix.speed()) < 0.005);
        QVERIFY(std::abs(read.course() - fix.course()) < 0.05);
        QVERIFY(std::abs(read.horizontalAccuracy() - fix.horizontalAccuracy()) < 0.01);
        QCOMPARE(read.timestamp(), fix.timestamp());
    }
};

QTEST_GUILESS_MAIN(NmeaWriterTest)
#include "test_nmea_writer.moc"
