#include "RoutePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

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
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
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

std::optional<DrawLine> drawLine(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    // Read in place: a long route has this many records, and copies add up.
    const auto &fields = *static_cast<const QVariantMap *>(record.constData());
    const QVariant *order = nullptr, *speed = nullptr, *time = nullptr, *xy = nullptr;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        const QString &key = field.key();
        if (key == u"Order")
            order = &field.value();
        else if (key == u"Speed")
            speed = &field.value();
        else if (key == u"Time")
            time = &field.value();
        else if (key == u"XY")
            xy = &field.value();
    }
    const std::optional<qint64> orderValue = order ? orderNumber(*order) : std::nullopt;
    if (!orderValue || !time || !xy || time->typeId() != QMetaType::QString || xy->typeId() != QMetaType::QString)
        return std::nullopt;
    return DrawLine{*orderValue, speed ? speedNumber(*speed) : 0, time->toString(), xy->toString()};
}
}

namespace RoutePoints {

QList<DrawLine> parse(const QVariant &route)
{
    QList<DrawLine> points;
    if (route.typeId() != QMetaType::QVariantMap)
        return points;
    const QVariantMap records = route.toMap();
    points.reserve(records.size());
    for (const QVariant &record : records) {
        if (std::optional<DrawLine> point = drawLine(record))
            points.append(std::move(*point));
    }
    return points;
}

QString unit(const QVariant &route)
{
    const QString kmh = QStringLiteral("km/h");
    if (route.typeId() != QMetaType::QVariantMap || route.toMap().isEmpty())
        return kmh;
    const QVariant first = route.toMap().first();
    if (first.typeId() != QMetaType::QVariantMap)
        return kmh;
    const QVariant label = first.toMap().value(QStringLiteral("UnitLabel"));
    if (label.typeId() != QMetaType::QString)
        return kmh;
    return label.toString() == kmh ? kmh : QStringLiteral("mph");
}

void sortByOrder(QList<DrawLine> &points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const DrawLine &a, const DrawLine &b) { return a.Order < b.Order; });
}

}
