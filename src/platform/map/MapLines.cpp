#include "MapLines.h"

#include <cmath>

namespace {
using RunDrawer = std::function<void(const QList<MKMapPoint> &, const LineChunk *)>;

// Exact chunks drawn thinned for the frame: a point within `step` map points of the last one
// kept is left out (each line's last point stays), so the line moves by less than `step`.
// Consecutive chunks of one line that reach into view make runs of up to kChunkPoints points;
// the runs change with the scale, so they are drawn as pieces of no chunk.
void drawThinned(const QList<LineChunk> &chunks, const MKMapRect &reach, double step, const RunDrawer &draw)
{
    const double minimumSquared = step * step;
    QList<MKMapPoint> run;
    MKMapPoint lastSeen{};
    const auto finishRun = [&] {
        if (!run.isEmpty() && !(run.last() == lastSeen))
            run.append(lastSeen);
        if (!run.isEmpty())
            draw(run, nullptr);
        run.clear();
    };
    for (const LineChunk &chunk : chunks) {
        if (!MKMapRectIntersectsRect(reach, chunk.bounds) || chunk.points.isEmpty()) {
            finishRun();
            continue;
        }
        const MKMapPoint &first = chunk.points.first();
        if (!run.isEmpty() && !(first == lastSeen)) // another line starts
            finishRun();
        for (const MKMapPoint &point : chunk.points) {
            lastSeen = point;
            if (!run.isEmpty()) {
                const double dx = point.x - run.last().x, dy = point.y - run.last().y;
                if (dx * dx + dy * dy < minimumSquared)
                    continue;
            }
            run.append(point);
            if (run.size() == LinePyramid::kChunkPoints) {
                draw(run, nullptr);
                run = {point};
            }
        }
    }
    finishRun();
}
}

void MapLines::forEachVisibleRun(const Stroke &stroke,
                                 const std::function<void(const QList<MKMapPoint> &, const LineChunk *)> &draw,
                                 double margin) const
{
    // A line shows while any of it lies within its width of the view; the view turned by its
    // heading reaches at most the diagonal of a margin further.
    const double reachPoints = (stroke.width + margin * M_SQRT2) / viewport.scale();
    const MKMapRect reach = MKMapRectInset(viewport.visibleMapRect(), -reachPoints, -reachPoints);
    if (const LinePyramid *pyramid = stroke.lines.pyramid.get()) {
        const QList<LineChunk> &chunks = pyramid->chunksForScale(viewport.scale());
        // Until the lines are reduced, a long exact line would cost its every point in each frame.
        if (!pyramid->isReduced()) {
            drawThinned(chunks, reach, kThinningStep / viewport.scale(), draw);
        } else {
            for (const LineChunk &chunk : chunks) {
                if (MKMapRectIntersectsRect(reach, chunk.bounds))
                    draw(chunk.points, &chunk);
            }
        }
    }
    const QList<MKMapPoint> &tail = stroke.lines.tail;
    for (qsizetype start = 0; start + 1 < tail.size(); start += LinePyramid::kChunkPoints - 1) {
        const QList<MKMapPoint> piece = tail.mid(start, LinePyramid::kChunkPoints);
        if (MKMapRectIntersectsRect(reach, MKMapRectBounding(piece)))
            draw(piece, nullptr);
    }
}
