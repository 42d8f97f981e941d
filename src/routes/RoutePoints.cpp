#include "RoutePoints.h"

#include "RecordRanges.h"
#include "RouteCoordinates.h"
#include "platform/foundation/DispatchQueue.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace {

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
        if (key == kOrder)
            order = &field.value();
        else if (key == kSpeed)
            speed = &field.value();
        else if (key == kTime)
            time = &field.value();
        else if (key == kXY)
            xy = &field.value();
    }
    const std::optional<qint64> orderValue = order ? orderNumber(*order) : std::nullopt;
    if (!orderValue || !time || !xy || time->typeId() != QMetaType::QString || xy->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString &xyText = *static_cast<const QString *>(xy->constData());
    return DrawLine{*orderValue, speed ? speedNumber(*speed) : 0, time->toString(), xyText,
                    RouteCoordinates::fromXY(xyText)};
}

// Below this many records a route is read on one thread: starting others costs more.
constexpr qsizetype recordsPerThread = 4096;
}

namespace RoutePoints {

QList<DrawLine> parse(const QVariant &route)
{
    if (route.typeId() != QMetaType::QVariantMap)
        return {};
    // Walking the tree of records and reading them, their positions most of all, is shared
    // among the cores: each reads a range of keys into a list of its own.
    const auto &records = *static_cast<const QVariantMap *>(route.constData());
    const QList<QVariantMap::const_iterator> bounds = RecordRanges::bounds(
        records, std::clamp<qsizetype>(records.size() / recordsPerThread, 1, QThread::idealThreadCount()));
    std::vector<QList<DrawLine>> ranges(size_t(std::max<qsizetype>(bounds.size() - 1, 0)));
    DispatchQueue::concurrentPerform(qsizetype(ranges.size()), 1, [&](qsizetype begin, qsizetype end) {
        for (qsizetype range = begin; range < end; ++range) {
            QList<DrawLine> &points = ranges[size_t(range)];
            points.reserve(records.size() / qsizetype(ranges.size()) + 1);
            for (auto record = bounds[range]; record != bounds[range + 1]; ++record) {
                if (std::optional<DrawLine> point = drawLine(*record))
                    points.append(std::move(*point));
            }
        }
    });
    if (ranges.empty())
        return {};
    QList<DrawLine> points = std::move(ranges.front());
    for (size_t range = 1; range < ranges.size(); ++range)
        std::move(ranges[range].begin(), ranges[range].end(), std::back_inserter(points));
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
