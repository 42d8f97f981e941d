/*
 * Consumes a route in batches, adding every point to running totals while storing only a bounded
 * sample for drawing. Each batch enters through add, which measures its steps together and passes
 * located points to addLocated; that fills the current run, files it when full and has the runs
 * halved once twice the limit is reached. The drawing accessors may be called between batches,
 * since they include the unfinished run without closing it.
 */
#include "ThinnedRoute.h"

#include "RouteTrack.h"

#include <algorithm>

// With a limit of zero or less, the run count would never equal 2 * m_keep and halving would never
// start.
ThinnedRoute::ThinnedRoute(qsizetype keep) : m_keep(std::max<qsizetype>(keep, 1)) {}

bool ThinnedRoute::add(const QList<DrawLine> &points)
{
    if (points.isEmpty())
        return true;
    // Checked before any state changes, so a refused batch leaves the totals as they were. An
    // equal Order passes, so ties may span two batches.
    if (m_lastOrder && points.first().Order < *m_lastOrder)
        return false;
    // The steps between the located points, beginning with the one from the last taken before.
    QList<CLLocationCoordinate2D> positions;
    positions.reserve(points.size() + 1);
    // Carrying the previous position over counts the distance across the batch boundary: one old
    // position and three new ones give three steps.
    if (m_lastPosition)
        positions.append(*m_lastPosition);
    for (const DrawLine &point : points) {
        if (point.position)
            positions.append(*point.position);
    }
    const QList<double> steps = RouteTrack::measureSteps(positions);
    qsizetype step = 0;
    for (const DrawLine &point : points) {
        if (m_pointCount++ == 0)
            m_firstTime = point.Time;
        m_lastTime = point.Time;
        m_speeds.add(point.Speed);
        if (!point.position)
            continue;
        // The route's first located point has no step leading to it; skipping it keeps step
        // aligned with steps.
        if (m_lastPosition)
            m_metres += steps[step++];
        m_lastPosition = point.position;
        addLocated(*point.position, double(point.Speed));
    }
    m_lastOrder = points.last().Order;
    return true;
}

void ThinnedRoute::addLocated(const CLLocationCoordinate2D &position, double speed)
{
    const QPointF point(m_metres / 1000, speed);
    m_maxSpeed = std::max(m_maxSpeed, speed);
    // With 4 points per run, located points 0, 4 and 8 each open a run and have their position
    // kept.
    if (m_located++ % m_pointsPerRun == 0) {
        m_kept.append(position);
        m_current = Run{point, point};
    } else {
        if (speed < m_current->slowest.y())
            m_current->slowest = point;
        if (speed > m_current->fastest.y())
            m_current->fastest = point;
    }
    if (m_located % m_pointsPerRun != 0)
        return;
    m_runs.append(*m_current);
    m_current.reset();
    if (m_runs.size() == 2 * m_keep)
        halve();
}

void ThinnedRoute::halve()
{
    // Runs 2i and 2i + 1 merge into slot i, which is never ahead of the pair being read, so no
    // unread run is overwritten.
    for (qsizetype i = 0; i < m_keep; ++i) {
        const Run &first = m_runs[2 * i];
        const Run &second = m_runs[2 * i + 1];
        m_runs[i] = Run{second.slowest.y() < first.slowest.y() ? second.slowest : first.slowest,
                        second.fastest.y() > first.fastest.y() ? second.fastest : first.fastest};
        m_kept[i] = m_kept[2 * i];
    }
    m_runs.resize(m_keep);
    m_kept.resize(m_keep);
    m_pointsPerRun *= 2;
}

QList<CLLocationCoordinate2D> ThinnedRoute::trackCoordinates() const
{
    QList<CLLocationCoordinate2D> coordinates = m_kept;
    // The last located point began a run of its own, or it ends the track here.
    if (m_located > 0 && (m_located - 1) % m_pointsPerRun != 0)
        coordinates.append(*m_lastPosition);
    return coordinates;
}

SpeedProfile ThinnedRoute::profile() const
{
    SpeedProfile profile;
    profile.kilometres = m_metres / 1000;
    profile.maxSpeed = m_maxSpeed;
    QList<Run> runs = m_runs;
    if (m_current)
        runs.append(*m_current);
    profile.points.reserve(2 * runs.size());
    for (const Run &run : runs) {
        // Ordering the two extremes by distance keeps the line moving forward; when they are the
        // same point, it is added once.
        const auto [earlier, later] =
            std::minmax(run.slowest, run.fastest, [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        profile.points.append(earlier);
        if (later != earlier)
            profile.points.append(later);
    }
    return profile;
}
