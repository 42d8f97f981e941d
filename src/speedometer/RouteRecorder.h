#pragma once

#include "screenkit/PointRecord.h"
#include "RecordingStep.h"
#include "RouteSummaryUpkeep.h"
#include "platform/database/DatabaseReference.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class UserDefaults;

// The recording of one route: its key kept in the user defaults (so a killed app goes on under
// it at the next launch), the fixes collected so far, the running distance and order, and the
// point writes with the count of those the database confirmed. It decides and writes; the map
// screen draws what each batch of fixes reports.
class RouteRecorder : public QObject
{
    Q_OBJECT
public:
    // The readout at the moment a point is written, stored with it as shown.
    struct Readout
    {
        QString speedFigure;
        QString unitCaption;
    };

    // What one batch of fixes did to the recording.
    struct Progress
    {
        // The stretch between the last two collected fixes, for the camera to follow.
        std::optional<RecordingStep::Segment> segment;
        // True when that stretch was not reported before, so it is drawn once.
        bool segmentIsNew = false;
        // True when the batch wrote a point and so moved the running distance.
        bool pointWritten = false;
    };

    // Points go below `root`/<install key>/"RecordList"/<route key>.
    RouteRecorder(UserDefaults &defaults, DatabaseReference root, QObject *parent = nullptr);

    bool isRecording() const;
    // The key of the running recording; empty when none runs.
    QString routeKey() const;

    // Picks up a recording left running by an earlier process: it goes on under its stored key
    // with a fresh run (distance from 0) whose "Order" continues after the highest one this
    // installation holds for that route (its local store, or a hosted database's queued and
    // last stored writes), read once here without waiting on a server; points recorded before
    // that read answers wait for it. A route whose stored numbering cannot go on (HighestOrder)
    // is left as it is and the recording goes on as a new route with the same name, logged
    // with the reason. A stored key that cannot be a route key is dropped (logged) and nothing
    // is restored. Summaries an earlier run left to rebuild are started on (RouteSummaryUpkeep).
    // True when a recording goes on.
    bool restore();
    // Starts a fresh run under `routeKey`.
    void start(const QString &routeKey);
    // Ends the run and forgets its key and fixes.
    void stop();

    // One delivered batch of fixes (newest last) while recording: collects, measures and writes
    // the point the recording step gives, with `readout` as shown at this moment.
    Progress record(const QList<CLLocation> &locations, const Readout &readout);

    // Metres covered by the points written in this run.
    double totalDistance() const { return m_totalDistance; }
    // The "Order" of the last point written in this run; 0 before the first.
    qint64 order() const { return m_order; }
    // Fixes collected in this run, against which the next batch is measured.
    qsizetype collectedCount() const { return m_collected.size(); }
    // Point writes of this process that the database confirmed as stored.
    int storedPointCount() const { return m_storedPointCount; }
    // Why this run's points are not being stored, from its first failed write; none so far.
    std::optional<QString> writeFailure() const { return m_writeFailure; }

signals:
    // Once per run, at its first failed point write, with the database's reason.
    void pointsNotStored(const QString &reason);

private:
    void resetRun();
    void continueOrderAfterStored(const QString &routeKey);
    void goOnAsNewRoute(const QString &routeKey, const QString &why);
    DatabaseReference routeReference(const QString &routeKey) const;
    void writeHeldPoints();
    void writePoint(PointRecord record);
    void reportWriteFailure(const QString &reason);

    UserDefaults &m_defaults;
    DatabaseReference m_root;
    QList<CLLocation> m_collected;
    double m_totalDistance = 0;
    qint64 m_order = 0;
    int m_storedPointCount = 0;
    std::optional<QString> m_writeFailure;
    // Counts runs, so that answers meant for an earlier run are ignored.
    int m_run = 0;
    // Until a restored run knows the highest stored "Order", its points wait here.
    bool m_orderKnown = true;
    QList<PointRecord> m_heldPoints;
    // The last stretch reported, so a dropped fix does not report the same one again as new.
    std::optional<RecordingStep::Segment> m_lastSegment;
    RouteSummaryUpkeep m_summaryUpkeep;
};
