#include "LinePyramid.h"

#include "LineSimplifier.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLevelCount = LinePyramid::kFinestLevel - LinePyramid::kCoarsestLevel + 1;

// One reduction step at `level`, in map points: a quarter of a view point at the level's
// largest scale. The steps from the finest level down to `level` add up to under twice the
// last one, so under half a view point.
double stepTolerance(int level)
{
    return 0.25 / std::exp2(level);
}

// Appends `points` to `chunks`: into the last chunk first when they continue it (its last point
// is `points.first()`), then in new chunks, each starting where the one before ends.
void appendPoints(QList<LineChunk> &chunks, const QList<MKMapPoint> &points, bool continuesLast)
{
    qsizetype next = 0;
    if (continuesLast && !chunks.isEmpty()) {
        LineChunk &last = chunks.last();
        const qsizetype room = LinePyramid::kChunkPoints - last.points.size();
        const QList<MKMapPoint> fill = points.mid(1, std::max<qsizetype>(room, 0));
        last.points.append(fill);
        last.bounds = MKMapRectUnion(last.bounds, MKMapRectBounding(fill));
        next = fill.size();
        if (next + 1 >= points.size())
            return;
    }
    while (true) {
        const QList<MKMapPoint> piece = points.mid(next, LinePyramid::kChunkPoints);
        chunks.append({piece, MKMapRectBounding(piece)});
        next += LinePyramid::kChunkPoints - 1;
        if (next + 1 >= points.size())
            return;
    }
}

// A run joins polylines that meet end to start.
QList<QList<MKMapPoint>> joinedRuns(const QList<QList<MKMapPoint>> &polylines)
{
    QList<QList<MKMapPoint>> runs;
    for (const QList<MKMapPoint> &polyline : polylines) {
        if (polyline.isEmpty())
            continue;
        if (!runs.isEmpty() && runs.last().last() == polyline.first())
            runs.last().append(QList<MKMapPoint>(polyline.begin() + 1, polyline.end()));
        else
            runs.append(polyline);
    }
    return runs;
}
}

int LinePyramid::levelForScale(double scale)
{
    if (!(scale > 0))
        return kCoarsestLevel;
    return std::clamp(int(std::ceil(std::log2(scale))), kCoarsestLevel, kFinestLevel + 1);
}

std::shared_ptr<const LinePyramid> LinePyramid::build(const QList<QList<MKMapPoint>> &polylines, bool reduce)
{
    auto pyramid = std::make_shared<LinePyramid>();
    pyramid->m_levels.resize(reduce ? kLevelCount + 1 : 1);
    for (const QList<MKMapPoint> &run : joinedRuns(polylines))
        pyramid->appendRun(run, false);
    pyramid->m_polylineCount = polylines.size();
    pyramid->m_lastPolylinePoints = polylines.isEmpty() ? 0 : polylines.last().size();
    return pyramid;
}

std::shared_ptr<const LinePyramid> LinePyramid::withReductions(const QList<QList<MKMapPoint>> &polylines) const
{
    auto pyramid = std::make_shared<LinePyramid>(*this);
    pyramid->m_levels.resize(kLevelCount + 1);
    qsizetype exactStart = 0;
    for (const QList<MKMapPoint> &run : joinedRuns(polylines)) {
        pyramid->appendReductions(run, false, exactStart);
        exactStart += chunkCount(run.size());
    }
    return pyramid;
}

std::shared_ptr<const LinePyramid> LinePyramid::extended(const QList<MKMapPoint> &tail) const
{
    auto pyramid = std::make_shared<LinePyramid>(*this);
    if (tail.size() > 1) {
        pyramid->appendRun(tail, !m_levels.front().isEmpty());
        pyramid->m_lastPolylinePoints += tail.size() - 1;
    }
    return pyramid;
}

void LinePyramid::appendRun(const QList<MKMapPoint> &run, bool continuesLastRun)
{
    const qsizetype exactStart = m_levels.front().size();
    appendPoints(m_levels.front(), run, continuesLastRun);
    appendReductions(run, continuesLastRun, exactStart);
}

void LinePyramid::appendReductions(const QList<MKMapPoint> &run, bool continuesLastRun, qsizetype exactStart)
{
    QList<MKMapPoint> current = run;
    qsizetype startAbove = exactStart; // where the run's chunks begin in the level above
    for (size_t index = 1; index < m_levels.size(); ++index) {
        QList<MKMapPoint> reduced = LineSimplifier::reduced(current, stepTolerance(kFinestLevel - int(index - 1)));
        QList<LineChunk> &level = m_levels[index];
        const qsizetype start = level.size();
        // The finest levels drop nothing from a recorded route: they share the chunks above
        // instead of holding copies of every point.
        if (reduced.size() == current.size() && !continuesLastRun)
            level.append(m_levels[index - 1].mid(startAbove, chunkCount(current.size())));
        else
            appendPoints(level, reduced, continuesLastRun);
        startAbove = start;
        current = std::move(reduced);
    }
}

qsizetype LinePyramid::chunkCount(qsizetype points)
{
    return points <= 1 ? 1 : (points - 2) / (kChunkPoints - 1) + 1;
}

const QList<LineChunk> &LinePyramid::chunksForScale(double scale) const
{
    const int level = levelForScale(scale);
    if (!isReduced() || level > kFinestLevel)
        return m_levels.front();
    return m_levels[size_t(kFinestLevel - level + 1)];
}
