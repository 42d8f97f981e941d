#include "RouteSummaryUpkeep.h"

#include "screenkit/InstallKey.h"
#include "screenkit/PointRecordReader.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/Clock.h"

namespace {
constexpr int pointsBetweenWrites = 100;
constexpr qint64 secondsBetweenWrites = 30;
}

RouteSummaryUpkeep::RouteSummaryUpkeep(DatabaseReference root) : m_root(std::move(root))
{}

void RouteSummaryUpkeep::begin(const QString &routeKey)
{
    m_routeKey = routeKey;
    m_summary = RouteSummary();
    m_unwrittenPoints = 0;
    m_writtenOnce = false;
    m_lastWrite = Clock::now();
}

void RouteSummaryUpkeep::resume(const QString &routeKey, const QVariant &storedRoute)
{
    begin(routeKey);
    m_summary = RouteSummary::ofRecords(storedRoute);
    // The stored summary may lag behind the stored points (a killed app); this one does not.
    if (m_summary.points > 0)
        write();
}

void RouteSummaryUpkeep::abandon(const QString &routeKey)
{
    m_routeKey.clear();
    summaryReference(routeKey).removeValue([routeKey](std::optional<DatabaseError> error) {
        if (error)
            qWarning("the summary of %s could not be removed: %s", qUtf8Printable(routeKey),
                     qUtf8Printable(error->message));
    });
}

void RouteSummaryUpkeep::add(const QVariantMap &record)
{
    if (m_routeKey.isEmpty())
        return;
    const std::optional<DrawLine> point = PointRecordReader::point(record);
    if (!point)
        return;
    if (m_summary.points == 0)
        m_summary.unit = PointRecordReader::unit(record.value(QStringLiteral("UnitLabel")));
    m_summary.add(*point);
    ++m_unwrittenPoints;
    if (!m_writtenOnce || m_unwrittenPoints >= pointsBetweenWrites ||
        m_lastWrite.secsTo(Clock::now()) >= secondsBetweenWrites)
        write();
}

void RouteSummaryUpkeep::finish()
{
    if (!m_routeKey.isEmpty() && m_unwrittenPoints > 0)
        write();
    m_routeKey.clear();
}

void RouteSummaryUpkeep::write()
{
    summaryReference(m_routeKey).setValue(m_summary.toValue());
    m_unwrittenPoints = 0;
    m_writtenOnce = true;
    m_lastWrite = Clock::now();
}

DatabaseReference RouteSummaryUpkeep::summaryReference(const QString &routeKey) const
{
    return m_root.child(InstallKey::value()).child(DatabaseNames::RouteSummaries).child(routeKey);
}
