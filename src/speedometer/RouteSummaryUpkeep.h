#pragma once

#include "screenkit/RouteSummary.h"
#include "platform/database/DatabaseReference.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Keeps the summary of the route being recorded current beside its points, so the archive
// lists it without reading them: written with the route's first point, then after every 100
// points or 30 s of recording, whichever comes first, and when the recording stops. The writes
// take the same durable way as the points, so a killed app loses at most the last stretch of
// the summary, and the run that goes on rebuilds it from the stored points.
class RouteSummaryUpkeep
{
public:
    // Summaries go below `root`/<install key>/"RouteSummaries"/<route key>.
    explicit RouteSummaryUpkeep(DatabaseReference root);

    // A new route: its summary starts empty.
    void begin(const QString &routeKey);
    // A route that goes on: its summary starts from the point records stored so far.
    void resume(const QString &routeKey, const QVariant &storedRoute);
    // A route that goes on but whose stored points could not be read: its stored summary is
    // removed, so the archive builds it again from the points, and this run keeps none.
    void abandon(const QString &routeKey);
    // The point record just written for the route, in "Order".
    void add(const QVariantMap &record);
    // The recording stops: what the summary gained since its last write is written.
    void finish();

private:
    void write();
    DatabaseReference summaryReference(const QString &routeKey) const;

    DatabaseReference m_root;
    // Empty while no summary is kept.
    QString m_routeKey;
    RouteSummary m_summary;
    int m_unwrittenPoints = 0;
    bool m_writtenOnce = false;
    QDateTime m_lastWrite;
};
