#include "PointRecordReader.h"

#include <QVariantMap>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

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

// The field names with their lengths known beforehand: each record compares its keys to them.
constexpr QStringView kOrder = u"Order";
constexpr QStringView kSpeed = u"Speed";
constexpr QStringView kTime = u"Time";
constexpr QStringView kXY = u"XY";

std::optional<qint64> orderNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    default:
        return std::nullopt;
    }
}

// Only a sign and digits count; spaces, fractions, empty texts and figures beyond 64 bits give
// 0. Read in place digit by digit: every record of a long route has a speed, and a general number
// parser costs several times more than these few digits.
qint64 speedNumber(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return 0;
    QStringView digits = *static_cast<const QString *>(value.constData());
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return 0;
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        const unsigned digit = c.unicode() - u'0';
        if (magnitude > (limit - digit) / 10)
            return 0;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

}

namespace PointRecordReader {

std::optional<CLLocationCoordinate2D> position(const QString &xy)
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

std::optional<DrawLine> point(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // Read in place: a long route has this many records, and copies add up.
    const auto &members = *static_cast<const QVariantMap *>(record.constData());
    Fields fields;
    for (auto field = members.cbegin(); field != members.cend(); ++field) {
        const QString &key = field.key();
        if (key == kOrder)
            fields.order = &field.value();
        else if (key == kSpeed)
            fields.speed = &field.value();
        else if (key == kTime)
            fields.time = &field.value();
        else if (key == kXY)
            fields.xy = &field.value();
    }
    return point(fields);
}

std::optional<DrawLine> point(const Fields &fields)
{
    const std::optional<qint64> order = fields.order ? orderNumber(*fields.order) : std::nullopt;
    const QVariant *time = fields.time, *xy = fields.xy;
    if (!order || !time || !xy || time->typeId() != QMetaType::QString || xy->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString &xyText = *static_cast<const QString *>(xy->constData());
    return DrawLine{*order, fields.speed ? speedNumber(*fields.speed) : 0, time->toString(), position(xyText)};
}

QString unit(const QVariant &unitLabel)
{
    const QString kmh = QStringLiteral("km/h");
    if (unitLabel.typeId() != QMetaType::QString)
        return kmh;
    return unitLabel.toString() == kmh ? kmh : QStringLiteral("mph");
}

QString unitOfRoute(const QVariant &route)
{
    if (route.typeId() != QMetaType::QVariantMap)
        return unit(QVariant());
    const auto &records = *static_cast<const QVariantMap *>(route.constData());
    if (records.isEmpty() || records.first().typeId() != QMetaType::QVariantMap)
        return unit(QVariant());
    return unit(records.first().toMap().value(QStringLiteral("UnitLabel")));
}

}
