/*
 * Builds the sentence bodies of each fix field by field, then frames them with "$", checksum and
 * line end. epoch() converts the timestamp to UTC once and hands it to each builder, so the
 * sentences carry the same time, by which NmeaDecoder groups them. Fields are found by position,
 * so an unknown figure leaves its field empty but keeps its comma.
 */
#include "NmeaWriter.h"

#include "NmeaSentence.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/fixes/HorizontalAccuracy.h"

#include <cmath>

namespace {
constexpr int kMinuteDecimals = 5;
constexpr qint64 kMinuteUnits = 100000; // 10^kMinuteDecimals
constexpr int kSatellitesInUse = 9;

// Degrees as "ddmm.mmmmm" (latitude) or "dddmm.mmmmm" (longitude) and the hemisphere letter.
// Rounded as a whole count of minute units, so 10.9999999 degrees becomes 1100.00000, never 1060.00000.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative)
{
    // The sign goes into the hemisphere letter alone. Latitude -33.5 gives 201000000 units: 33
    // whole degrees and 3000000 units left, which is 30 minutes, written "3330.00000,S".
    const qint64 units = std::llround(std::abs(degrees) * 60 * kMinuteUnits);
    const qint64 wholeDegrees = units / (60 * kMinuteUnits);
    const qint64 minuteUnits = units % (60 * kMinuteUnits);
    return QByteArray::number(wholeDegrees).rightJustified(degreeDigits, '0')
         + QByteArray::number(minuteUnits / kMinuteUnits).rightJustified(2, '0') + '.'
         + QByteArray::number(minuteUnits % kMinuteUnits).rightJustified(kMinuteDecimals, '0') + ','
         + (degrees < 0 ? negative : positive);
}

QByteArray figure(double value, int decimals)
{
    // Negative means unknown; NmeaRecord reads the empty field back as -1.
    return value < 0 ? QByteArray() : QByteArray::number(value, 'f', decimals);
}

QByteArray position(const CLLocationCoordinate2D &coordinate)
{
    return angle(coordinate.latitude, 2, 'N', 'S') + ',' + angle(coordinate.longitude, 3, 'E', 'W');
}

QByteArray timeOfDay(const QDateTime &utc)
{
    return utc.time().toString(QStringLiteral("HHmmss.zzz")).toLatin1();
}

QByteArray rmc(const CLLocation &fix, const QDateTime &utc)
{
    const double knots = fix.speed() < 0 ? -1 : fix.speed() * SpeedUnits::KnotsPerMetrePerSecond;
    return "GPRMC," + timeOfDay(utc) + ",A," + position(fix.coordinate()) + ',' + figure(knots, 2) + ','
         + figure(fix.course(), 1) + ',' + utc.date().toString(QStringLiteral("ddMMyy")).toLatin1() + ",,,A";
}

QByteArray gga(const CLLocation &fix, const QDateTime &utc)
{
    const double hdop = fix.horizontalAccuracy() < 0 ? -1 : HorizontalAccuracy::hdopFor(fix.horizontalAccuracy());
    // HDOP must stay the eighth field after the address, index 7, where decodeGga() looks for it.
    return "GPGGA," + timeOfDay(utc) + ',' + position(fix.coordinate()) + ",1,"
         + QByteArray::number(kSatellitesInUse).rightJustified(2, '0') + ',' + figure(hdop, 2) + ",,M,,M,,";
}

// Equal latitude and longitude sigmas whose combined error is the fix's accuracy.
QByteArray gst(const CLLocation &fix, const QDateTime &utc)
{
    // An accuracy of 5 m gives 3.54 for each sigma; the root of the sum of their squares is about
    // 5 again.
    const QByteArray sigma = figure(fix.horizontalAccuracy() / std::sqrt(2.0), 2);
    return "GPGST," + timeOfDay(utc) + ",,,,," + sigma + ',' + sigma + ',';
}
}

QByteArray NmeaWriter::sentence(const QByteArray &body)
{
    // The padding matters for sums below 16: 7 has to be "07", as parse() accepts exactly two
    // digits.
    return '$' + body + '*' + QByteArray::number(NmeaSentence::checksum(body), 16).toUpper().rightJustified(2, '0')
         + "\r\n";
}

QByteArray NmeaWriter::epoch(const CLLocation &fix)
{
    const QDateTime utc = fix.timestamp().toUTC();
    QByteArray text = sentence(rmc(fix, utc)) + sentence(gga(fix, utc));
    if (fix.horizontalAccuracy() >= 0)
        text += sentence(gst(fix, utc));
    return text;
}

QByteArray NmeaWriter::write(const QList<CLLocation> &fixes)
{
    QByteArray text;
    for (const CLLocation &fix : fixes)
        text += epoch(fix);
    return text;
}
