#include "NmeaRecord.h"

#include "NmeaAngle.h"
#include "NmeaSentence.h"
#include "platform/location/SpeedUnits.h"
#include "platform/location/fixes/HorizontalAccuracy.h"
#include "platform/location/fixes/ReadingLimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr int kTwoDigitYearPivot = 80; // "80" to "99" are 1980 to 1999, the rest 2000 onwards

// An unsigned plain decimal ("0123.45"): no sign, no exponent, no words like "nan".
std::optional<double> number(QByteArrayView text)
{
    bool seenDigit = false;
    bool seenPoint = false;
    for (char c : text) {
        if (c == '.' && !seenPoint)
            seenPoint = true;
        else if (c >= '0' && c <= '9')
            seenDigit = true;
        else
            return std::nullopt;
    }
    double value = 0;
    if (!seenDigit || std::from_chars(text.begin(), text.end(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<int> digits(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "hhmmss" or "hhmmss.sss".
std::optional<int> parseTimeOfDay(QByteArrayView text)
{
    if (text.size() < 6 || (text.size() > 6 && text[6] != '.'))
        return std::nullopt;
    const auto hours = digits(text.first(2));
    const auto minutes = digits(text.sliced(2, 2));
    const auto seconds = number(text.sliced(4));
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds >= 60)
        return std::nullopt;
    const int milliseconds = std::min(59999, int(std::lround(*seconds * 1000)));
    return (*hours * 3600 + *minutes * 60) * 1000 + milliseconds;
}

// "ddmmyy".
QDate date(QByteArrayView text)
{
    const auto value = text.size() == 6 ? digits(text) : std::nullopt;
    if (!value)
        return {};
    const int year = *value % 100;
    return QDate(year < kTwoDigitYearPivot ? 2000 + year : 1900 + year, *value / 100 % 100, *value / 10000);
}

// "ddmm.mmmm" with hemisphere "N"/"S", or "dddmm.mmmm" with "E"/"W", to signed degrees.
std::optional<double> angle(QByteArrayView text, QByteArrayView hemisphere, const char *positive, const char *negative,
                            int limit)
{
    const auto degrees = NmeaAngle::degrees(text, limit);
    const bool isPositive = hemisphere == positive;
    if (!degrees || (!isPositive && hemisphere != negative))
        return std::nullopt;
    return isPositive ? *degrees : -*degrees;
}

// An optional figure: absent (-1) when the field is empty, nullopt when it is not a number.
std::optional<double> optionalFigure(QByteArrayView text)
{
    if (text.isEmpty())
        return -1.0;
    return number(text);
}

std::optional<NmeaRecord> decodeRmc(const NmeaSentence &sentence)
{
    NmeaRecord record;
    record.kind = NmeaRecord::Rmc;
    const QByteArrayView status = sentence.field(1);
    if (status != "A" && status != "V")
        return std::nullopt;
    record.hasFix = status == "A";
    if (!record.hasFix)
        return record;
    const auto latitude = angle(sentence.field(2), sentence.field(3), "N", "S", 90);
    const auto longitude = angle(sentence.field(4), sentence.field(5), "E", "W", 180);
    const auto knots = optionalFigure(sentence.field(6));
    const auto course = optionalFigure(sentence.field(7));
    if (!latitude || !longitude || !knots || !course)
        return std::nullopt;
    // A date that does not read leaves the fix untimed rather than the sentence corrupt.
    record.date = date(sentence.field(8));
    record.coordinate = {*latitude, *longitude};
    record.speed = *knots < 0 ? -1 : ReadingLimits::speedOrUnknown(*knots * SpeedUnits::MetresPerSecondPerKnot);
    record.course = *course;
    return record;
}

std::optional<NmeaRecord> decodeGga(const NmeaSentence &sentence)
{
    const auto hdop = optionalFigure(sentence.field(7));
    if (!hdop)
        return std::nullopt;
    NmeaRecord record;
    record.kind = NmeaRecord::Gga;
    // No-fix epochs report HDOP 0.0: that is no dilution figure at all.
    record.accuracy = *hdop > 0 ? HorizontalAccuracy::fromHdop(*hdop) : -1;
    return record;
}

std::optional<NmeaRecord> decodeGst(const NmeaSentence &sentence)
{
    // Field 1, the RMS of the range residuals, is not a position error (receivers put values in
    // the hundred thousands there); the latitude and longitude sigmas are.
    const auto latitudeSigma = optionalFigure(sentence.field(5));
    const auto longitudeSigma = optionalFigure(sentence.field(6));
    if (!latitudeSigma || !longitudeSigma)
        return std::nullopt;
    NmeaRecord record;
    record.kind = NmeaRecord::Gst;
    if (*latitudeSigma >= 0 && *longitudeSigma >= 0)
        record.accuracy = HorizontalAccuracy::fromSigmas(*latitudeSigma, *longitudeSigma);
    return record;
}
}

bool NmeaRecord::isDecoded(const NmeaSentence &sentence)
{
    const QByteArrayView type = sentence.type();
    return type == "RMC" || type == "GGA" || type == "GST";
}

std::optional<NmeaRecord> NmeaRecord::decode(const NmeaSentence &sentence)
{
    const QByteArrayView type = sentence.type();
    std::optional<NmeaRecord> record = type == "RMC" ? decodeRmc(sentence)
                                     : type == "GGA" ? decodeGga(sentence)
                                                     : decodeGst(sentence);
    // A time that does not read places the sentence in no epoch, as a missing one does.
    if (record)
        record->timeOfDay = parseTimeOfDay(sentence.field(0));
    return record;
}
