/*
 * Walks a route's stored points for their highest "Order" and gives up at the first one that does
 * not hold a usable number. wholeOrder() decides what is usable, and shown() words the rejected
 * value for the problem text, so a type accepted by the first needs no wording in the second
 * unless its value can be out of range.
 */
#include "HighestOrder.h"

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {
std::optional<qint64> wholeOrder(const QVariant &order)
{
    switch (order.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 value = order.toLongLong();
        return value >= 0 && value <= HighestOrder::Largest ? std::optional(value) : std::nullopt;
    }
    case QMetaType::Double: {
        const double value = order.toDouble();
        // NaN fails the comparison with itself, and infinity or 1e300 fails the upper bound, so
        // the cast below only sees values that fit.
        const bool whole = std::trunc(value) == value && value >= 0 && value <= double(HighestOrder::Largest);
        return whole ? std::optional(qint64(value)) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString shown(const QVariant &order)
{
    if (!order.isValid() || order.isNull())
        return QStringLiteral("no \"Order\"");
    switch (order.metaType().id()) {
    case QMetaType::QString:
        return QStringLiteral("the text \"%1\" as its \"Order\"").arg(order.toString());
    case QMetaType::Double:
        // 17 significant digits tell any two doubles apart, so a value just off a whole number is
        // not shown as that whole number.
        return QStringLiteral("\"Order\" %1").arg(order.toDouble(), 0, 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("\"Order\" %1").arg(order.toLongLong());
    default:
        return QStringLiteral("an \"Order\" that is not a number");
    }
}
}

namespace HighestOrder {

Result of(const DataSnapshot &route)
{
    qint64 highest = 0;
    for (const DataSnapshot &point : route.children()) {
        const QVariant order = point.value().toMap().value(QStringLiteral("Order"));
        const std::optional<qint64> whole = wholeOrder(order);
        if (!whole) {
            return {std::nullopt, QStringLiteral("its point \"%1\" has %2, not a whole number from 0 to %3")
                                      .arg(point.key(), shown(order), QString::number(Largest))};
        }
        highest = std::max(highest, *whole);
    }
    return {highest, {}};
}

}
