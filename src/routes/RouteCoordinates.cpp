#include "RouteCoordinates.h"

#include <QStringTokenizer>

#include <array>
#include <charconv>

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
    std::array<QStringView, 2> pieces;
    qsizetype found = 0;
    for (QStringView piece : QStringTokenizer(xy, u',', Qt::SkipEmptyParts)) {
        pieces[size_t(found++)] = piece;
        if (found == 2)
            break;
    }
    if (found < 2)
        return std::nullopt;
    const std::optional<double> longitude = decimal(pieces[0]);
    const std::optional<double> latitude = decimal(pieces[1]);
    if (!longitude || !latitude)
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
