#include "RoutePoints.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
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

// Only a sign and digits count; spaces, fractions and empty texts give 0.
qint64 speedNumber(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return 0;
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value.toString();
    if (!wholeNumber.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 speed = text.toLongLong(&ok, 10);
    return ok ? speed : 0;
}

std::optional<DrawLine> drawLine(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = record.toMap();
    const QVariant time = fields.value(QStringLiteral("Time"));
    const QVariant xy = fields.value(QStringLiteral("XY"));
    const std::optional<qint64> order = orderNumber(fields.value(QStringLiteral("Order")));
    if (!order || time.typeId() != QMetaType::QString || xy.typeId() != QMetaType::QString)
        return std::nullopt;
    return DrawLine{*order, speedNumber(fields.value(QStringLiteral("Speed"))), time.toString(), xy.toString()};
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
