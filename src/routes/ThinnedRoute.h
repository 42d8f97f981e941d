#pragma once

#include "SpeedFigures.h"
#include "SpeedProfile.h"
#include "platform/location/CLLocationCoordinate2D.h"
#include "screenkit/DrawLine.h"

#include <QList>
#include <QPointF>
#include <optional>

// A route too long to hold point by point, taken in Order a stretch of points at a time. Its
// figures are exact, as if it were held whole: the number of points, the speed figures, the
// distance (the steps between consecutive positions, summed in order) and the first and last
// time. What is drawn is thinned: the track keeps the position of every so many located points,
// the first and the last included, and the speed profile the slowest and the fastest of each
// run of that many; the run doubles whenever twice `keep` runs are kept, so that between `keep`
// and twice as many stay, whatever the route's length.
class ThinnedRoute
{
public:
    explicit ThinnedRoute(qsizetype keep);

    // Takes the next points, sorted by Order. False, taking none, when the first of them comes
    // before the last point taken: the route's points do not come in their order.
    bool add(const QList<DrawLine> &points);

    qsizetype pointCount() const { return m_pointCount; }
    // Needs a point.
    SpeedFigures speeds() const { return m_speeds.figures(); }
    double distanceMetres() const { return m_metres; }
    QString firstTime() const { return m_firstTime; }
    QString lastTime() const { return m_lastTime; }
    // The kept positions in order, ending with the last position taken.
    QList<CLLocationCoordinate2D> trackCoordinates() const;
    // One or two points per run, in order; the distance and the top speed are the route's own.
    SpeedProfile profile() const;

private:
    // The slowest and the fastest located point of a run, as points of the speed profile.
    struct Run
    {
        QPointF slowest;
        QPointF fastest;
    };

    void addLocated(const CLLocationCoordinate2D &position, double speed);
    // Joins neighbouring runs in pairs.
    void halve();

    qsizetype m_keep;
    qsizetype m_pointsPerRun = 1; // located points
    qsizetype m_pointCount = 0;
    qsizetype m_located = 0;
    std::optional<qint64> m_lastOrder;
    SpeedFigures::Tally m_speeds;
    QString m_firstTime;
    QString m_lastTime;
    double m_metres = 0;
    double m_maxSpeed = 0;
    std::optional<CLLocationCoordinate2D> m_lastPosition;
    QList<CLLocationCoordinate2D> m_kept; // the first position of each run
    QList<Run> m_runs;                    // the complete runs
    std::optional<Run> m_current;         // the run being filled
};
