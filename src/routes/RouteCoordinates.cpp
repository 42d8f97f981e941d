#include "RouteCoordinates.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// A decimal number with nothing around it. Read from ASCII bytes with from_chars: a route holds
// up to hundreds of thousands of positions, and splitting into strings would dominate the time.
std::optional<double> decimal(QStringView text)
{
    std::array<char, 64> ascii{};
    if (text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty() || text.size() > qsizetype(ascii.size()))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit > 0x7f)
            return std::nullopt;
        ascii[size_t(i)] = char(unit);
    }
    double value = 0;
    const char *end = ascii.data() + text.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}

namespace RouteCoordinates {

std::optional<CLLocationCoordinate2D> fromXY(const QString &xy)
{
    // The first two non-empty pieces between commas; a plain scan, as these texts are short
    // and a general tokenizer costs more than the numbers themselves.
    std::array<QStringView, 2> pieces;
    size_t found = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= xy.size() && found < pieces.size(); ++i) {
        if (i < xy.size() && xy[i] != u',')
            continue;
        if (i > start)
            pieces[found++] = QStringView(xy).sliced(start, i - start);
        start = i + 1;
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
        if (point.position)
            coordinates.append(*point.position);
    }
    return coordinates;
}

}
