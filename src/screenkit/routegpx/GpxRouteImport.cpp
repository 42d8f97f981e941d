#include "GpxRouteImport.h"

#include "screenkit/RouteKey.h"
#include "screenkit/SpeedReadout.h"

GpxRouteImport GpxRouteImport::of(const QList<CLLocation> &fixes, const QString &name, bool kilometresPerHour)
{
    GpxRouteImport route;
    if (fixes.isEmpty()) {
        route.error = QStringLiteral("no timed track points");
        return route;
    }
    const qint64 start = fixes.first().timestamp().toSecsSinceEpoch();
    if (const std::optional<RouteKey::Refusal> refusal = RouteKey::refusalFor(name, start)) {
        route.error = RouteKey::message(*refusal, name);
        return route;
    }
    route.key = RouteKey::make(start, name);
    const QString unit = kilometresPerHour ? QStringLiteral("km/h") : QStringLiteral("mph");
    std::optional<CLLocation> lastRecorded;
    for (const CLLocation &fix : fixes) {
        if (lastRecorded && fix.distanceFromLocation(*lastRecorded) < PointRecord::MinimumStepMetres)
            continue;
        lastRecorded = fix;
        route.records.append({fix.coordinate(), SpeedReadout::speedFigure(fix.speed(), kilometresPerHour),
                              fix.timestamp(), int(route.records.size()) + 1, unit});
    }
    return route;
}
