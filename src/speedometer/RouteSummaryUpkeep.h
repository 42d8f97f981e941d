#pragma once

#include "screenkit/RouteSummary.h"
#include "platform/database/DatabaseReference.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>

class UserDefaults;

// Keeps the summary of the route being recorded current beside its points, so the archive
// lists it without reading them: written with the route's first point, then after every 100
// points or 30 s of recording, whichever comes first, and when the recording stops. The writes
// take the same durable way as the points, so a killed app loses at most the last stretch of
// the summary, and the run that goes on rebuilds it from the stored points.
//
// Over a hosted database this installation holds only part of a route that goes on, so the
// summary is rebuilt from the whole route once the server sends it. Until then none is written
// and the route's key is noted in the user defaults, so a run that ends first (offline, killed)
// leaves the rebuild to the next start (rebuildNoted).
class RouteSummaryUpkeep
{
public:
    // Summaries go below `root`/<install key>/"RouteSummaries"/<route key>.
    RouteSummaryUpkeep(UserDefaults &defaults, DatabaseReference root);

    // A new route: its summary starts empty.
    void begin(const QString &routeKey);
    // A route that goes on: its summary starts from the point records held locally when they
    // are the whole route (`heldWhole`), else from the whole route as the server sends it.
    void resume(const QString &routeKey, const QVariant &heldRoute, bool heldWhole);
    // A route that goes on but whose stored points could not be read: its stored summary is
    // removed, so the archive builds it again from the points, and this run keeps none.
    void abandon(const QString &routeKey);
    // The point record just written for the route, in "Order".
    void add(const QVariantMap &record);
    // The recording stops: what the summary gained since its last write is written.
    void finish();
    // Starts the rebuilds that earlier runs noted and did not see through.
    void rebuildNoted();

private:
    void write();
    void rebuildFromServer(const QString &routeKey);
    void rebuilt(const QString &routeKey, const RouteSummary &summary);
    QStringList noted() const;
    void setNoted(const QStringList &routeKeys);
    DatabaseReference summaryReference(const QString &routeKey) const;
    DatabaseReference routeReference(const QString &routeKey) const;

    UserDefaults &m_defaults;
    DatabaseReference m_root;
    // Empty while no summary is kept.
    QString m_routeKey;
    RouteSummary m_summary;
    // While the route's summary waits for the server's copy of the route, nothing is written.
    bool m_waitingForRoute = false;
    int m_unwrittenPoints = 0;
    bool m_writtenOnce = false;
    QDateTime m_lastWrite;
    // Routes whose whole copy has been asked for and not yet answered.
    QSet<QString> m_rebuilding;
    // Lets a server's late answer know whether this upkeep is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
