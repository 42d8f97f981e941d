#include "RouteSummaryUpkeep.h"

#include "screenkit/InstallKey.h"
#include "screenkit/PointRecordReader.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace {
constexpr int pointsBetweenWrites = 100;
constexpr qint64 secondsBetweenWrites = 30;
}

RouteSummaryUpkeep::RouteSummaryUpkeep(UserDefaults &defaults, DatabaseReference root)
    : m_defaults(defaults), m_root(std::move(root))
{}

void RouteSummaryUpkeep::begin(const QString &routeKey)
{
    m_routeKey = routeKey;
    m_summary = RouteSummary();
    m_waitingForRoute = false;
    m_unwrittenPoints = 0;
    m_writtenOnce = false;
    m_lastWrite = Clock::now();
}

void RouteSummaryUpkeep::resume(const QString &routeKey, const QVariant &heldRoute, bool heldWhole)
{
    begin(routeKey);
    if (!heldWhole) {
        // The points held here are the last stored one and the queued ones: a summary of them
        // would overwrite the stored one with a fraction of the route.
        m_waitingForRoute = true;
        rebuildFromServer(routeKey);
        return;
    }
    m_summary = RouteSummary::ofRecords(heldRoute);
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
    // While waiting, the server's copy of the route will hold this point too.
    if (m_routeKey.isEmpty() || m_waitingForRoute)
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
    // A summary still waiting is written when the server answers, or by a later start.
    if (!m_routeKey.isEmpty() && !m_waitingForRoute && m_unwrittenPoints > 0)
        write();
    m_routeKey.clear();
}

void RouteSummaryUpkeep::rebuildNoted()
{
    for (const QString &routeKey : noted())
        rebuildFromServer(routeKey);
}

void RouteSummaryUpkeep::write()
{
    summaryReference(m_routeKey).setValue(m_summary.toValue());
    m_unwrittenPoints = 0;
    m_writtenOnce = true;
    m_lastWrite = Clock::now();
}

// The read answers with the server's route and this installation's queued points over it: every
// point written before the answer, whenever the connection comes.
void RouteSummaryUpkeep::rebuildFromServer(const QString &routeKey)
{
    if (m_rebuilding.contains(routeKey))
        return;
    m_rebuilding.insert(routeKey);
    if (!noted().contains(routeKey))
        setNoted(noted() << routeKey);
    routeReference(routeKey).observeSingleEvent(
        DataEventType::Value,
        [this, alive = std::weak_ptr(m_alive), routeKey](const DataSnapshot &route) {
            if (alive.lock())
                rebuilt(routeKey, RouteSummary::ofRecords(route.value()));
        },
        [this, alive = std::weak_ptr(m_alive), routeKey](const DatabaseError &error) {
            qWarning("the summary of %s waits to be rebuilt: its route could not be read: %s",
                     qUtf8Printable(routeKey), qUtf8Printable(error.message));
            if (alive.lock())
                m_rebuilding.remove(routeKey);
        });
}

void RouteSummaryUpkeep::rebuilt(const QString &routeKey, const RouteSummary &summary)
{
    m_rebuilding.remove(routeKey);
    // A route deleted meanwhile gets no summary back.
    if (summary.points > 0)
        summaryReference(routeKey).setValue(summary.toValue());
    QStringList left = noted();
    left.removeAll(routeKey);
    setNoted(left);
    if (m_routeKey != routeKey || !m_waitingForRoute)
        return;
    m_summary = summary;
    m_waitingForRoute = false;
    m_unwrittenPoints = 0;
    m_writtenOnce = summary.points > 0;
    m_lastWrite = Clock::now();
}

QStringList RouteSummaryUpkeep::noted() const
{
    return m_defaults.string(DefaultsKeys::SummariesToRebuild).value_or(QString()).split(u'\n', Qt::SkipEmptyParts);
}

void RouteSummaryUpkeep::setNoted(const QStringList &routeKeys)
{
    if (routeKeys.isEmpty())
        m_defaults.remove(DefaultsKeys::SummariesToRebuild);
    else
        m_defaults.setString(DefaultsKeys::SummariesToRebuild, routeKeys.join(u'\n'));
}

DatabaseReference RouteSummaryUpkeep::summaryReference(const QString &routeKey) const
{
    return m_root.child(InstallKey::value()).child(DatabaseNames::RouteSummaries).child(routeKey);
}

DatabaseReference RouteSummaryUpkeep::routeReference(const QString &routeKey) const
{
    return m_root.child(InstallKey::value()).child(DatabaseNames::RouteList).child(routeKey);
}
