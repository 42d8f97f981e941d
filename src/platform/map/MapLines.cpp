#include "MapLines.h"

#include <cmath>

void MapLines::forEachVisibleRun(const Stroke &stroke,
                                 const std::function<void(const QList<MKMapPoint> &, const LineChunk *)> &draw,
                                 double margin) const
{
    // A line shows while any of it lies within its width of the view; the view turned by its
    // heading reaches at most the diagonal of a margin further.
    const double reachPoints = (stroke.width + margin * M_SQRT2) / viewport.scale();
    const MKMapRect reach = MKMapRectInset(viewport.visibleMapRect(), -reachPoints, -reachPoints);
    if (stroke.lines.pyramid) {
        for (const LineChunk &chunk : stroke.lines.pyramid->chunksForScale(viewport.scale())) {
            if (MKMapRectIntersectsRect(reach, chunk.bounds))
                draw(chunk.points, &chunk);
        }
    }
    const QList<MKMapPoint> &tail = stroke.lines.tail;
    for (qsizetype start = 0; start + 1 < tail.size(); start += LinePyramid::kChunkPoints - 1) {
        const QList<MKMapPoint> piece = tail.mid(start, LinePyramid::kChunkPoints);
        if (MKMapRectIntersectsRect(reach, MKMapRectBounding(piece)))
            draw(piece, nullptr);
    }
}
