#include "LocationTestSupport.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/nmea/NmeaAngle.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/nmea/NmeaWriter.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {
using Wide = unsigned __int128;

// A coordinate field's value as the exact fraction numerator / denominator of degrees.
struct ExactDegrees
{
    Wide numerator = 0;
    Wide denominator = 1;
};

ExactDegrees exactDegrees(const QByteArray &field)
{
    const QList<QByteArray> parts = field.split('.');
    const QByteArray decimals = parts.value(1);
    ExactDegrees exact;
    for (char digit : parts[0] + decimals)
        exact.numerator = exact.numerator * 10 + Wide(digit - '0');
    Wide scale = 1;
    for (qsizetype i = 0; i < decimals.size(); ++i)
        scale *= 10;
    // ddmm.mmmm = dd x 100 + mm.mmmm; degrees = dd + mm.mmmm / 60.
    const Wide hundredDegrees = exact.numerator / (100 * scale);
    exact.numerator = hundredDegrees * 60 * scale + exact.numerator % (100 * scale);
    exact.denominator = 60 * scale;
    return exact;
}

// |value - exact| scaled by denominator x 2^-exponent, exactly; `value` is a whole multiple of 2^exponent.
Wide scaledDistance(double value, const ExactDegrees &exact, int exponent)
{
    const Wide steps = Wide(std::ldexp(value, -exponent));
    const Wide left = steps * exact.denominator;
    const Wide right = exact.numerator << -exponent;
    return left > right ? left - right : right - left;
}

// Whether `value` is the double nearest to `exact`: no closer than its neighbours on either side.
bool isNearest(double value, const ExactDegrees &exact)
{
    const double below = std::nextafter(value, 0.0);
    const double above = std::nextafter(value, 1000.0);
    int exponent = 0;
    std::frexp(below, &exponent);
    exponent -= std::numeric_limits<double>::digits; // the spacing of the smallest of the three
    const Wide distance = scaledDistance(value, exact, exponent);
    return distance <= scaledDistance(below, exact, exponent) && distance <= scaledDistance(above, exact, exponent);
}

struct ExpectedFix
{
    QTime time;
    double latitude;
    double longitude;
    double speed;
    double course;
    double accuracy;
};

QDateTime march15(const QTime &time)
{
    return QDateTime(QDate(2024, 3, 15), time, Qt::UTC);
}

void feedInChunks(NmeaDecoder &decoder, const QByteArray &text, qsizetype chunk)
{
    for (qsizetype at = 0; at < text.size(); at += chunk)
        decoder.feed(QByteArrayView(text).sliced(at, std::min(chunk, text.size() - at)));
    decoder.finish();
}
}

class NmeaDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    // The fixture holds seven epochs and the faults of real logs: one fix per good epoch, every
    // fault skipped and counted.
    void decodesOneFixPerEpochAndCountsFaults()
    {
        const RecordedFixes recorded = NmeaDecoder::decode(fixture(QStringLiteral("epochs.nmea")));
        const double knot = SpeedUnits::MetresPerSecondPerKnot;
        const QList<ExpectedFix> expected = {
            // GST sigmas 3 and 4 m give 5 m, not HDOP 1.2 x 5 m
            {QTime(12, 0, 0), 48 + 7.038 / 60, 11 + 31.0 / 60, 10 * knot, 90.0, 5.0},
            // GGA came before RMC; no GST, so HDOP 2.0 x 5 m
            {QTime(12, 0, 1), 48 + 7.039 / 60, 11 + 31.01 / 60, 12.5 * knot, 91.5, 10.0},
            // speed and course left empty by the receiver
            {QTime(12, 0, 4), 48 + 7.041 / 60, 11 + 31.03 / 60, -1, -1, 5.0},
            // 12:00:03 again, after 12:00:04: the receiver's clock stepped back, the car moved on
            {QTime(12, 0, 3), 48 + 7.042 / 60, 11 + 31.04 / 60, 12.5 * knot, 91.5, 5.0},
            // last line of the file, without a line end
            {QTime(12, 0, 6), 48 + 7.044 / 60, 11 + 31.06 / 60, 20 * knot, 92.0, 5.0},
        };
        QCOMPARE(recorded.fixes.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const CLLocation &fix = recorded.fixes[i];
            QCOMPARE(fix.timestamp(), march15(expected[i].time));
            QCOMPARE(fix.coordinate().latitude, expected[i].latitude);
            QCOMPARE(fix.coordinate().longitude, expected[i].longitude);
            QCOMPARE(fix.speed(), expected[i].speed);
            QCOMPARE(fix.course(), expected[i].course);
            QCOMPARE(fix.horizontalAccuracy(), expected[i].accuracy);
        }
        const FixReadCounts &counts = recorded.counts;
        QCOMPARE(counts.fixes, 5);
        QCOMPARE(counts.badChecksums, 1); // the 12:00:02 RMC: its epoch has no fix
        QCOMPARE(counts.corruptLines, 4); // text, a cut line, binary noise, hemisphere "X"
        QCOMPARE(counts.withoutFix, 1);   // the 12:00:03 RMC with status V
        QCOMPARE(counts.repeated, 0);
    }

    // A stream arrives in pieces that cut lines anywhere, with either line end.
    void chunkingAndLineEndsDoNotChangeTheResult_data()
    {
        QTest::addColumn<qsizetype>("chunk");
        QTest::addColumn<bool>("crlf");
        for (qsizetype chunk : {1, 7, 100000}) {
            QTest::addRow("LF, chunks of %lld", qlonglong(chunk)) << chunk << false;
            QTest::addRow("CRLF, chunks of %lld", qlonglong(chunk)) << chunk << true;
        }
    }
    void chunkingAndLineEndsDoNotChangeTheResult()
    {
        QFETCH(qsizetype, chunk);
        QFETCH(bool, crlf);
        QByteArray text = fixture(QStringLiteral("epochs.nmea"));
        if (crlf)
            text.replace("\n", "\r\n");
        const RecordedFixes whole = NmeaDecoder::decode(fixture(QStringLiteral("epochs.nmea")));
        QList<CLLocation> fixes;
        NmeaDecoder decoder([&fixes](const CLLocation &fix) { fixes.append(fix); });
        feedInChunks(decoder, text, chunk);
        QCOMPARE(fixes.size(), whole.fixes.size());
        for (qsizetype i = 0; i < fixes.size(); ++i) {
            QCOMPARE(fixes[i].timestamp(), whole.fixes[i].timestamp());
            QCOMPARE(fixes[i].coordinate(), whole.fixes[i].coordinate());
        }
        QCOMPARE(decoder.counts().corruptLines, whole.counts.corruptLines);
        QCOMPARE(decoder.counts().badChecksums, whole.counts.badChecksums);
    }

    // A live receiver's fix comes out as soon as its epoch is complete, not a cycle later. What
    // "complete" means is learnt from the epoch before, including a sentence kind that shows up late.
    void deliversAnEpochAsSoonAsItIsComplete()
    {
        QList<CLLocation> fixes;
        NmeaDecoder decoder([&fixes](const CLLocation &fix) { fixes.append(fix); });
        const auto line = [&decoder](const char *body) { decoder.feed(NmeaWriter::sentence(body)); };

        line("GPRMC,100000,A,4807.0,N,01131.0,E,1.0,10.0,150324,,,A");
        line("GPGGA,100000,4807.0,N,01131.0,E,1,08,1.0,0,M,0,M,,");
        QCOMPARE(fixes.size(), 0); // first epoch: its end is not known yet
        line("GPRMC,100001,A,4807.1,N,01131.0,E,1.0,10.0,150324,,,A");
        QCOMPARE(fixes.size(), 1);
        line("GPGGA,100001,4807.1,N,01131.0,E,1,08,1.0,0,M,0,M,,");
        QCOMPARE(fixes.size(), 2); // RMC and GGA, as in the epoch before
        line("GPGST,100001,,,,,1.0,1.0,");
        QCOMPARE(fixes.size(), 2); // late for its epoch, but now expected
        line("GPRMC,100002,A,4807.2,N,01131.0,E,1.0,10.0,150324,,,A");
        line("GPGGA,100002,4807.2,N,01131.0,E,1,08,1.0,0,M,0,M,,");
        QCOMPARE(fixes.size(), 2);
        line("GPGST,100002,,,,,3.0,4.0,");
        QCOMPARE(fixes.size(), 3);
        QCOMPARE(fixes.last().horizontalAccuracy(), 5.0);
    }

    void decodesRmcFields_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isFix");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QDateTime>("time");

        const QDateTime noon(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);
        QTest::newRow("south and west are negative")
            << QByteArray("GPRMC,120000,A,3330.0,S,07030.0,W,0,0,150324,,,A") << true << -33.5 << -70.5 << noon;
        QTest::newRow("fractional seconds")
            << QByteArray("GPRMC,120000.250,A,0000.0,N,00000.0,E,0,0,150324,,,A") << true << 0.0 << 0.0
            << noon.addMSecs(250);
        QTest::newRow("years 80 to 99 are the 1900s")
            << QByteArray("GPRMC,120000,A,0100.0,N,00100.0,E,0,0,150399,,,A") << true << 1.0 << 1.0
            << QDateTime(QDate(1999, 3, 15), QTime(12, 0), Qt::UTC);
        QTest::newRow("minutes of 60 are corrupt")
            << QByteArray("GPRMC,120000,A,4860.0,N,01131.0,E,0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("latitude over 90 is corrupt")
            << QByteArray("GPRMC,120000,A,9100.0,N,01131.0,E,0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("a hair over 90 is corrupt")
            << QByteArray("GPRMC,120000,A,9000.00000000000000000001,N,01131.0,E,0,0,150324,,,A") << false << 0.0 << 0.0
            << QDateTime();
        QTest::newRow("longitude over 180 is corrupt")
            << QByteArray("GPRMC,120000,A,4807.0,N,18000.0001,E,0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("31 decimals are line noise")
            << QByteArray("GPRMC,120000,A,4807.0000000000000000000000000000001,N,01131.0,E,0,0,150324,,,A") << false
            << 0.0 << 0.0 << QDateTime();
        QTest::newRow("trailing zeros and leading zeros add nothing")
            << QByteArray("GPRMC,120000,A,003330.0000000000000000000000000000000000000000,S,07030.,W,0,0,150324,,,A")
            << true << -33.5 << -70.5 << noon;
        QTest::newRow("minutes without degrees")
            << QByteArray("GPRMC,120000,A,30,N,.6,E,0,0,150324,,,A") << true << 0.5 << 0.01 << noon;
        QTest::newRow("a sign or exponent is corrupt")
            << QByteArray("GPRMC,120000,A,+4807.0,N,1.1e3,E,0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("speed that is not a number")
            << QByteArray("GPRMC,120000,A,4807.0,N,01131.0,E,nan,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("negative speed")
            << QByteArray("GPRMC,120000,A,4807.0,N,01131.0,E,-1.0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
        QTest::newRow("status neither A nor V")
            << QByteArray("GPRMC,120000,X,4807.0,N,01131.0,E,0,0,150324,,,A") << false << 0.0 << 0.0 << QDateTime();
    }
    void decodesRmcFields()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isFix);
        const RecordedFixes recorded = NmeaDecoder::decode(NmeaWriter::sentence(body));
        QCOMPARE(recorded.fixes.size(), isFix ? 1 : 0);
        QCOMPARE(recorded.counts.corruptLines, isFix ? 0 : 1);
        if (!isFix)
            return;
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QDateTime, time);
        QCOMPARE(recorded.fixes[0].coordinate().latitude, latitude);
        QCOMPARE(recorded.fixes[0].coordinate().longitude, longitude);
        QCOMPARE(recorded.fixes[0].timestamp(), time);
    }

    // Fields as real receivers logged them, where reading "ddmm.mmmm" as one number and then
    // splitting it lands next to the nearest double, and the edges of the field's form.
    void coordinatesAreTheNearestDoubles_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("isLatitude");
        for (const char *latitude : {"4810.8509", "4810.8230", "4901.5948", "4901.5941", "3806.62964", "0000.0001",
                                     "8959.999999999", "9000.0", "0133.5", "4807.038123456789012345"})
            QTest::newRow(latitude) << QByteArray(latitude) << true;
        for (const char *longitude : {"01133.9081", "01203.9162", "12237.61382", "12237.61399", "17959.99999999",
                                      "17959.123456789012345678", "18000.0000"})
            QTest::newRow(longitude) << QByteArray(longitude) << false;
    }
    void coordinatesAreTheNearestDoubles()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, isLatitude);
        const QByteArray body = isLatitude ? "GPRMC,120000,A," + field + ",S,01131.0,E,0,0,150324,,,A"
                                           : "GPRMC,120000,A,4807.0,N," + field + ",W,0,0,150324,,,A";
        const RecordedFixes recorded = NmeaDecoder::decode(NmeaWriter::sentence(body));
        QCOMPARE(recorded.fixes.size(), 1);
        const CLLocationCoordinate2D at = recorded.fixes[0].coordinate();
        const double read = -(isLatitude ? at.latitude : at.longitude);
        QVERIFY2(isNearest(read, exactDegrees(field)), qPrintable(QString::number(read, 'g', 17)));
    }

    // Every second minute of every degree, with four to nine decimals drawn from a fixed sequence.
    void generatedCoordinatesAreTheNearestDoubles()
    {
        quint64 state = 88172645463325252ull;
        for (int degrees = 0; degrees < 180; ++degrees) {
            for (int minute = 0; minute < 60; minute += 2) {
                state ^= state << 13; // xorshift: a fixed, well spread sequence
                state ^= state >> 7;
                state ^= state << 17;
                const int decimals = 4 + int(state % 6);
                const QByteArray fraction =
                    QByteArray::number(state % quint64(std::pow(10, decimals))).rightJustified(decimals, '0');
                const QByteArray field =
                    QByteArray::number(degrees * 100 + minute).rightJustified(5, '0') + '.' + fraction;
                const std::optional<double> read = NmeaAngle::degrees(field, 180);
                QVERIFY2(read && isNearest(*read, exactDegrees(field)), field.constData());
            }
        }
    }

    // Line noise without line ends must not grow the buffer without bound, nor swallow the
    // good sentences after it.
    void skipsOverlongLines()
    {
        const QByteArray epoch = NmeaWriter::sentence("GPRMC,120000,A,4807.0,N,01131.0,E,0,0,150324,,,A");
        const RecordedFixes recorded = NmeaDecoder::decode(QByteArray(100000, 'x') + "\n" + epoch);
        QCOMPARE(recorded.counts.corruptLines, 1);
        QCOMPARE(recorded.fixes.size(), 1);
    }
};

QTEST_GUILESS_MAIN(NmeaDecoderTest)
#include "test_nmea_decoder.moc"
