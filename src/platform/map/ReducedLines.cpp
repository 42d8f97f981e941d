/*
 * A frame first takes over a finished reduction, then checks whether the pyramid still fits the
 * polylines, and returns it with the points it lacks. Jobs work on a shared constant pyramid and
 * their own lists of points, so frames can keep drawing the present one meanwhile.
 */
#include "ReducedLines.h"

#include "MKPolyline.h"

namespace {
QList<QList<MKMapPoint>> pointsOf(const QList<const MKPolyline *> &polylines)
{
    QList<QList<MKMapPoint>> points;
    points.reserve(polylines.size());
    for (const MKPolyline *polyline : polylines)
        points.append(polyline->points());
    return points;
}

// Goes by counts alone, so it relies on the points already covered staying as they were.
bool grewAtTheEnd(const LinePyramid &pyramid, const QList<const MKPolyline *> &polylines)
{
    return pyramid.polylineCount() == polylines.size() && !polylines.isEmpty()
        && polylines.last()->pointCount() >= pyramid.lastPolylinePoints() && pyramid.lastPolylinePoints() > 0;
}
}

ReducedLines::Frame ReducedLines::frame(const QList<const MKPolyline *> &polylines, const std::function<void()> &ready)
{
    // Comes before the check, so that a result for lines replaced meanwhile is tested against the
    // present ones.
    takeFinished();
    if (!m_pyramid || !grewAtTheEnd(*m_pyramid, polylines)) // new lines: drawn exact at once
        m_pyramid = LinePyramid::build(pointsOf(polylines), false);
    if (!m_pyramid->isReduced()) {
        m_reduction.start([exact = m_pyramid, points = pointsOf(polylines)] { return exact->withReductions(points); },
                          ready);
        return {m_pyramid, {}};
    }
    const QList<MKMapPoint> &last = polylines.last()->points();
    const qsizetype covered = m_pyramid->lastPolylinePoints();
    if (covered == last.size())
        return {m_pyramid, {}};
    // Starts at the last covered point so that the line has no gap: with 100 of 103 points
    // covered, the tail holds 4.
    QList<MKMapPoint> tail(last.begin() + covered - 1, last.end());
    // One reduction at a time: lines that change meanwhile are taken up by the first frame after it.
    if (tail.size() > kOpenStretch)
        m_reduction.start([pyramid = m_pyramid, tail] { return pyramid->extended(tail); }, ready);
    return {m_pyramid, tail};
}

void ReducedLines::takeFinished()
{
    if (std::optional<std::shared_ptr<const LinePyramid>> finished = m_reduction.takeFinished())
        m_pyramid = std::move(*finished);
}
