#pragma once

#include "DrawLine.h"
#include "platform/location/CLLocationCoordinate2D.h"

#include <QString>
#include <QVariant>
#include <optional>

// What the archive lists about a route without reading its points: their count, the distance,
// the first and last time, the speed figures and the unit. Stored beside the route's points,
// under the install's node, and built the way the route detail computes its figures, point by
// point in "Order", so both show the same.
struct RouteSummary
{
    qint64 points = 0;
    // The geodesic distance between consecutive positioned points, summed in order.
    double distanceMetres = 0;
    // The first and the last point's "Time", as recorded.
    QString startTime;
    QString endTime;
    qint64 minSpeed = 0;
    qint64 maxSpeed = 0;
    QString unit = QStringLiteral("km/h");

    // The mean speed in double precision, truncated toward zero; 0 without points.
    qint64 avgSpeed() const;

    // Takes the route's next point in "Order".
    void add(const DrawLine &point);

    // The summary of a route's subtree (generated keys to point records), as stored now.
    static RouteSummary ofRecords(const QVariant &route);

    // The stored form: "Points", "Distance" (metres), "StartTime", "EndTime", "MinSpeed",
    // "AvgSpeed", "MaxSpeed" and "UnitLabel".
    QVariantMap toValue() const;
    // None when the value is not a whole summary of that form.
    static std::optional<RouteSummary> fromValue(const QVariant &value);

private:
    double m_speedSum = 0;
    std::optional<CLLocationCoordinate2D> m_lastPosition;
};
