/*
 * Turns coordinates into text with the fewest digits that read back as the same double, whatever
 * the locale. A value is split into sign, digits and exponent, and the exponent then decides
 * between plain and scientific notation. A position joins two such numbers, longitude first.
 */
#include "CoordinateText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr int SmallestFixedExponent = -4;
constexpr int LargestFixedExponent = 15;

struct Decimal
{
    bool negative = false;
    std::string digits; // significant digits, no point
    int exponent = 0;   // of the first digit
};

// The shortest round-trip digits of `value`, from the scientific form "d.ddde±x".
Decimal shortestDigits(double value)
{
    // The shortest scientific form of a double takes at most 24 characters, so the conversion fits
    // the buffer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    Decimal decimal;
    std::size_t at = 0;
    if (text[at] == '-') {
        decimal.negative = true;
        ++at;
    }
    const std::size_t e = text.find('e');
    for (std::size_t i = at; i < e; ++i) {
        if (text[i] != '.')
            decimal.digits += text[i];
    }
    decimal.exponent = std::atoi(text.c_str() + e + 1);
    return decimal;
}

std::string fixedForm(const Decimal &decimal)
{
    std::string digits = decimal.digits;
    // The number of digits before the point: 52.5 has digits 525 and exponent 1, giving 2. For
    // 0.05 the exponent -2 gives -1, hence one zero after "0.".
    const int pointAt = decimal.exponent + 1;
    if (pointAt <= 0)
        return "0." + std::string(std::size_t(-pointAt), '0') + digits;
    // Whole numbers are padded and keep a ".0": 120 has digits 12 and exponent 2, and becomes
    // 120.0.
    if (std::size_t(pointAt) >= digits.size())
        return digits + std::string(std::size_t(pointAt) - digits.size(), '0') + ".0";
    return digits.substr(0, std::size_t(pointAt)) + "." + digits.substr(std::size_t(pointAt));
}

std::string exponentForm(const Decimal &decimal)
{
    std::string mantissa = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1)
        mantissa += "." + decimal.digits.substr(1);
    const int magnitude = std::abs(decimal.exponent);
    // The exponent is padded to at least two digits, so 0.00001 becomes 1e-05.
    const std::string exponentDigits = (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return mantissa + "e" + (decimal.exponent < 0 ? "-" : "+") + exponentDigits;
}
}

namespace CoordinateText {

QString number(double degrees)
{
    // Infinity and NaN have no digits to split, so Qt's own text is returned.
    if (!std::isfinite(degrees))
        return QString::number(degrees);
    const Decimal decimal = shortestDigits(degrees);
    const bool fixed = degrees == 0
        || (decimal.exponent >= SmallestFixedExponent && decimal.exponent <= LargestFixedExponent);
    const std::string body = fixed ? fixedForm(decimal) : exponentForm(decimal);
    return QString::fromStdString((decimal.negative ? "-" : "") + body);
}

QString position(double latitude, double longitude)
{
    return number(longitude) + QLatin1Char(',') + number(latitude);
}

}
