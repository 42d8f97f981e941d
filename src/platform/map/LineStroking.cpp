#include "LineStroking.h"

#include <QPainter>
#include <QPolygonF>

namespace {
constexpr double kExactCloseness = 0.5;
}

void strokeLines(QPainter &painter, const MapLines &lines, QPointF offset, double margin)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const MapViewport &viewport = lines.viewport;
    for (const MapLines::Stroke &stroke : lines.strokes) {
        painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Until a line is reduced, a point within half a view point of the last one drawn is
        // left out: the frames before the reduction is ready cost what the view shows.
        const double closest = stroke.lines.pyramid->isReduced() ? 0 : kExactCloseness * kExactCloseness;
        lines.forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *) {
            QPolygonF line;
            line.reserve(run.size());
            for (qsizetype index = 0; index < run.size(); ++index) {
                const QPointF at = viewport.pointForMapPoint(run[index]) + offset;
                const QPointF step = line.isEmpty() ? QPointF() : at - line.last();
                if (line.isEmpty() || index + 1 == run.size() || QPointF::dotProduct(step, step) >= closest)
                    line.append(at);
            }
            if (line.size() == 1)
                painter.drawPoint(line.first());
            else
                painter.drawPolyline(line);
        }, margin);
    }
}
