#pragma once

#include "RecordingStep.h"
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
    // with a fresh run (order from 1, distance from 0). True when there was one.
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
    int order() const { return m_order; }
    // Fixes collected in this run, against which the next batch is measured.
    qsizetype collectedCount() const { return m_collected.size(); }
    // Point writes of this process that the database confirmed as stored.
    int storedPointCount() const { return m_storedPointCount; }

private:
    void resetRun();
    void writePoint(const RecordingStep::Point &point, const Readout &readout);

    UserDefaults &m_defaults;
    DatabaseReference m_root;
    QList<CLLocation> m_collected;
    double m_totalDistance = 0;
    int m_order = 0;
    int m_storedPointCount = 0;
    // The last stretch reported, so a dropped fix does not report the same one again as new.
    std::optional<RecordingStep::Segment> m_lastSegment;
};
