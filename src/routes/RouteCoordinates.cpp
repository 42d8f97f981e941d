#include "RouteCoordinates.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// A number has at most this many characters, after a leading '+'.
constexpr size_t longestNumber = 64;

// A piece of an XY text as ASCII bytes for from_chars; `readable` is false once it holds a
// character beyond ASCII or more characters than a number has.
struct Piece
{
    std::array<char, longestNumber + 1> ascii;
    size_t size = 0;
    bool readable = true;

    void append(char16_t unit)
    {
        if (unit > 0x7f || size == ascii.size())
            readable = false;
        else
            ascii[size] = char(unit);
        ++size;
    }
};

// A decimal number with nothing around it, read with from_chars: a route holds up to hundreds of
// thousands of positions, and making strings of them would dominate the time.
std::optional<double> decimal(const Piece &piece)
{
    if (!piece.readable)
        return std::nullopt;
    const char *begin = piece.ascii.data();
    const char *end = begin + piece.size;
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end || size_t(end - begin) > longestNumber)
        return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}

namespace RouteCoordinates {

std::optional<CLLocationCoordinate2D> fromXY(const QString &xy)
{
    // The first two non-empty pieces between commas, copied as ASCII in the one scan that finds
    // them: these texts are short, and a general tokenizer costs more than the numbers themselves.
    std::array<Piece, 2> pieces;
    size_t found = 0;
    for (qsizetype i = 0; i <= xy.size() && found < pieces.size(); ++i) {
        if (i < xy.size() && xy[i] != u',')
            pieces[found].append(xy[i].unicode());
        else if (pieces[found].size > 0)
            ++found;
    }
    if (found < pieces.size())
        return std::nullopt;
    const std::optional<double> longitude = decimal(pieces[0]);
    const std::optional<double> latitude = decimal(pieces[1]);
    // "nan", "inf" and figures off the globe read as numbers, but are no position to draw or measure.
    if (!longitude || !latitude || !(std::abs(*longitude) <= 180) || !(std::abs(*latitude) <= 90))
        return std::nullopt;
    return CLLocationCoordinate2D{*latitude, *longitude};
}

QList<CLLocationCoordinate2D> of(const QList<DrawLine> &points)
{
    QList<CLLocationCoordinate2D> coordinates;
    coordinates.reserve(points.size());
    for (const DrawLine &point : points) {
        if (const std::optional<CLLocationCoordinate2D> coordinate = fromXY(point.XY))
            coordinates.append(*coordinate);
    }
    return coordinates;
}

}
