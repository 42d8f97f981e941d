/*
 * Settles a track's key or error from its first fix, then turns fixes into numbered records, one
 * call each.
 */
#include "GpxRouteImport.h"

#include "screenkit/RouteKey.h"
#include "screenkit/SpeedReadout.h"

GpxRouteImport::GpxRouteImport(const CLLocation &first, const QString &name, bool kilometresPerHour)
    : m_unit(kilometresPerHour ? QStringLiteral("km/h") : QStringLiteral("mph")),
      m_kilometresPerHour(kilometresPerHour)
{
    const qint64 start = first.timestamp().toSecsSinceEpoch();
    if (const std::optional<RouteKey::Refusal> refusal = RouteKey::refusalFor(name, start))
        m_error = RouteKey::message(*refusal, name);
    else
        m_key = RouteKey::make(start, name);
}

std::optional<PointRecord> GpxRouteImport::record(const CLLocation &fix)
{
    // The distance runs from the last recorded fix, not the previous one, so small steps add up:
    // with fixes 6 m apart in a line, every third is recorded.
    if (m_lastRecorded && fix.distanceFromLocation(*m_lastRecorded) < PointRecord::MinimumStepMetres)
        return std::nullopt;
    m_lastRecorded = fix;
    return PointRecord{fix.coordinate(), SpeedReadout::speedFigure(fix.speed(), m_kilometresPerHour), fix.timestamp(),
                       ++m_lastOrder, m_unit};
}
