/*
 * Folds a route's points into running figures, one add() at a time, and turns the result into a
 * map for storage and back. ofRecords() parses the records, sorts the points by Order and feeds
 * them to add(), whose first time, last time and distance all depend on that order. toValue() and
 * fromValue() share the key constants, so what one writes the other finds.
 */
#include "RouteSummary.h"

#include "PointRecordReader.h"
#include "RoutePoints.h"
#include "platform/location/CLLocation.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

const QString kPoints = QStringLiteral("Points");
const QString kDistance = QStringLiteral("Distance");
const QString kStartTime = QStringLiteral("StartTime");
const QString kEndTime = QStringLiteral("EndTime");
const QString kMinSpeed = QStringLiteral("MinSpeed");
const QString kAvgSpeed = QStringLiteral("AvgSpeed");
const QString kMaxSpeed = QStringLiteral("MaxSpeed");
const QString kUnit = QStringLiteral("UnitLabel");

// Without a timestamp, as the route detail measures its steps.
CLLocation location(const CLLocationCoordinate2D &coordinate)
{
    return CLLocation(coordinate, 0, -1, -1, QDateTime());
}

// A double counts when it has no fraction: 12.0 passes, while 12.5, infinity and NaN do not.
bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double:
        return std::isfinite(value.toDouble()) && value.toDouble() == std::trunc(value.toDouble());
    default:
        return false;
    }
}

bool isNumber(const QVariant &value)
{
    return isWholeNumber(value) || (value.typeId() == QMetaType::Double && std::isfinite(value.toDouble()));
}

}

qint64 RouteSummary::avgSpeed() const
{
    // Speeds of 10, 11 and 11 sum to 32, and 32 / 3 is cut to 10. The check on the count avoids
    // dividing by zero.
    return points > 0 ? static_cast<qint64>(m_speedSum / static_cast<double>(points)) : 0;
}

void RouteSummary::add(const DrawLine &point)
{
    // The first point seeds both extremes. Started from the default 0, minSpeed would stay 0 on a
    // route whose slowest point was 20.
    if (points == 0) {
        startTime = point.Time;
        minSpeed = maxSpeed = point.Speed;
    }
    ++points;
    endTime = point.Time;
    minSpeed = std::min(minSpeed, point.Speed);
    maxSpeed = std::max(maxSpeed, point.Speed);
    m_speedSum += static_cast<double>(point.Speed);
    // A point without a position still counts for the times and speeds. It leaves the last
    // position alone, so the next distance step spans the gap in a straight line.
    if (!point.position)
        return;
    if (m_lastPosition)
        distanceMetres += location(*m_lastPosition).distanceFromLocation(location(*point.position));
    m_lastPosition = point.position;
}

RouteSummary RouteSummary::ofRecords(const QVariant &route)
{
    QList<DrawLine> points = RoutePoints::parse(route);
    RoutePoints::sortByOrder(points);
    RouteSummary summary;
    summary.unit = PointRecordReader::unitOfRoute(route);
    for (const DrawLine &point : points)
        summary.add(point);
    return summary;
}

QVariantMap RouteSummary::toValue() const
{
    return {{kPoints, points},     {kDistance, distanceMetres}, {kStartTime, startTime}, {kEndTime, endTime},
            {kMinSpeed, minSpeed}, {kAvgSpeed, avgSpeed()},     {kMaxSpeed, maxSpeed},   {kUnit, unit}};
}

std::optional<RouteSummary> RouteSummary::fromValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = value.toMap();
    // A missing key gives an invalid QVariant, which is no whole number, so an incomplete map is
    // refused as well.
    for (const QString &key : {kPoints, kMinSpeed, kAvgSpeed, kMaxSpeed}) {
        if (!isWholeNumber(fields.value(key)))
            return std::nullopt;
    }
    for (const QString &key : {kStartTime, kEndTime, kUnit}) {
        if (fields.value(key).typeId() != QMetaType::QString)
            return std::nullopt;
    }
    if (!isNumber(fields.value(kDistance)) || fields.value(kPoints).toLongLong() < 0)
        return std::nullopt;
    RouteSummary summary;
    // The count must be set before the speed sum below, which multiplies it by the stored mean: 3
    // points at a mean of 10 give 30, and avgSpeed() returns 10 again.
    summary.points = fields.value(kPoints).toLongLong();
    summary.distanceMetres = fields.value(kDistance).toDouble();
    summary.startTime = fields.value(kStartTime).toString();
    summary.endTime = fields.value(kEndTime).toString();
    summary.minSpeed = fields.value(kMinSpeed).toLongLong();
    summary.maxSpeed = fields.value(kMaxSpeed).toLongLong();
    summary.unit = fields.value(kUnit).toString();
    // What was stored is what the list shows; the sum behind the mean is not kept.
    summary.m_speedSum =
        static_cast<double>(fields.value(kAvgSpeed).toLongLong()) * static_cast<double>(summary.points);
    return summary;
}
