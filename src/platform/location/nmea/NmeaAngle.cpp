#include "NmeaAngle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Reading the field as one number and splitting it into degrees and minutes rounds twice (the
// number, then minutes / 60) and lands on a neighbour of the nearest double for most logged
// values. Instead the field's digits give the value as an exact fraction
//     (degrees x 60 x 10^k + minutes x 10^k) / (60 x 10^k)        (k decimals)
// which is then rounded once.

namespace {

using Wide = unsigned __int128;

constexpr int kMaxDecimals = 30; // 180 x 60 x 10^30 needs 113 bits, within 128
constexpr int kMantissaBits = 53;

struct Digits
{
    QByteArrayView whole;
    QByteArrayView decimals;
};

// The whole and decimal digits of an unsigned plain decimal ("0123.45", "12.", ".5"); no sign,
// exponent or words like "nan".
std::optional<Digits> splitDecimal(QByteArrayView text)
{
    const qsizetype point = text.indexOf('.');
    const Digits digits{point < 0 ? text : text.first(point), point < 0 ? QByteArrayView() : text.sliced(point + 1)};
    const auto allDigits = [](QByteArrayView part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits.whole.size() + digits.decimals.size() == 0 || !allDigits(digits.whole) || !allDigits(digits.decimals))
        return std::nullopt;
    return digits;
}

// The value of decimal digits, at most 38 of them.
Wide valueOf(QByteArrayView digits)
{
    Wide value = 0;
    for (char c : digits)
        value = value * 10 + Wide(c - '0');
    return value;
}

QByteArrayView withoutLeadingZeros(QByteArrayView digits)
{
    while (digits.startsWith('0'))
        digits = digits.sliced(1);
    return digits;
}

// numerator / denominator rounded once to the nearest double, ties to even. Integers up to 2^53
// are doubles exactly, and then one floating-point division is that rounding (the fields of
// every receiver, up to eleven decimals). Larger ones take long division: the quotient's bits
// come one at a time until the mantissa and one rounding bit are known, and the remainder tells
// whether anything lies beyond.
double roundedQuotient(Wide numerator, Wide denominator)
{
    constexpr Wide exactInDouble = Wide(1) << kMantissaBits;
    if (numerator <= exactInDouble && denominator <= exactInDouble)
        return double(numerator) / double(denominator);
    if (numerator == 0)
        return 0;
    std::uint64_t bits = std::uint64_t(numerator / denominator); // the whole degrees: at most 180
    Wide remainder = numerator % denominator;
    int exponent = 0;
    while (bits < (std::uint64_t(1) << kMantissaBits)) {
        remainder <<= 1;
        bits <<= 1;
        --exponent;
        if (remainder >= denominator) {
            remainder -= denominator;
            bits |= 1;
        }
    }
    // `bits` now holds the 53 bits of the mantissa and the rounding bit.
    const bool roundingBit = bits & 1;
    std::uint64_t mantissa = bits >> 1;
    if (roundingBit && (remainder != 0 || (mantissa & 1)))
        ++mantissa;
    return std::ldexp(double(mantissa), exponent + 1);
}

}

namespace NmeaAngle {

std::optional<double> degrees(QByteArrayView field, int limitDegrees)
{
    std::optional<Digits> digits = splitDecimal(field);
    if (!digits)
        return std::nullopt;
    while (digits->decimals.endsWith('0'))
        digits->decimals.chop(1);
    const QByteArrayView whole = withoutLeadingZeros(digits->whole);
    const QByteArrayView minuteDigits = whole.last(std::min<qsizetype>(2, whole.size()));
    const QByteArrayView degreeDigits = whole.first(whole.size() - minuteDigits.size());
    const Wide wholeMinutes = valueOf(minuteDigits);
    if (digits->decimals.size() > kMaxDecimals || degreeDigits.size() > 3 || wholeMinutes >= 60)
        return std::nullopt;
    Wide scale = 1;
    for (qsizetype i = 0; i < digits->decimals.size(); ++i)
        scale *= 10;
    const Wide numerator = (valueOf(degreeDigits) * 60 + wholeMinutes) * scale + valueOf(digits->decimals);
    const Wide denominator = 60 * scale;
    if (numerator > Wide(limitDegrees) * denominator)
        return std::nullopt;
    return roundedQuotient(numerator, denominator);
}

}
