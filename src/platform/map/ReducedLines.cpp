#include "ReducedLines.h"

#include "MKPolyline.h"
#include "platform/foundation/DispatchQueue.h"

namespace {
QList<QList<MKMapPoint>> pointsOf(const QList<const MKPolyline *> &polylines)
{
    QList<QList<MKMapPoint>> points;
    points.reserve(polylines.size());
    for (const MKPolyline *polyline : polylines)
        points.append(polyline->points());
    return points;
}

bool grewAtTheEnd(const LinePyramid &pyramid, const QList<const MKPolyline *> &polylines)
{
    return pyramid.polylineCount() == polylines.size() && !polylines.isEmpty()
        && polylines.last()->pointCount() >= pyramid.lastPolylinePoints() && pyramid.lastPolylinePoints() > 0;
}
}

ReducedLines::ReducedLines() : m_shared(std::make_shared<Shared>())
{
}

ReducedLines::Frame ReducedLines::frame(const QList<const MKPolyline *> &polylines, const std::function<void()> &ready)
{
    takeFinished();
    if (!m_pyramid || !grewAtTheEnd(*m_pyramid, polylines)) // new lines: drawn exact at once
        m_pyramid = LinePyramid::build(pointsOf(polylines), false);
    if (!m_pyramid->isReduced()) {
        if (!isRunning())
            start([points = pointsOf(polylines)] { return LinePyramid::build(points, true); }, ready);
        return {m_pyramid, {}};
    }
    const QList<MKMapPoint> &last = polylines.last()->points();
    const qsizetype covered = m_pyramid->lastPolylinePoints();
    if (covered == last.size())
        return {m_pyramid, {}};
    QList<MKMapPoint> tail(last.begin() + covered - 1, last.end());
    if (tail.size() > kOpenStretch && !isRunning())
        start([pyramid = m_pyramid, tail] { return pyramid->extended(tail); }, ready);
    return {m_pyramid, tail};
}

bool ReducedLines::isRunning() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->running;
}

void ReducedLines::takeFinished()
{
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->finished)
        m_pyramid = std::move(m_shared->finished);
    m_shared->finished.reset();
}

// One reduction at a time: lines that change meanwhile are taken up by the first frame after it.
void ReducedLines::start(std::function<std::shared_ptr<const LinePyramid>()> work, const std::function<void()> &ready)
{
    {
        QMutexLocker lock(&m_shared->mutex);
        m_shared->running = true;
    }
    DispatchQueue::global().async([shared = m_shared, work = std::move(work), ready] {
        std::shared_ptr<const LinePyramid> pyramid = work();
        {
            QMutexLocker lock(&shared->mutex);
            shared->finished = std::move(pyramid);
            shared->running = false;
        }
        DispatchQueue::main().async(ready);
    });
}
