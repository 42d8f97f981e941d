#include "LinePainterNode.h"

#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
constexpr double kExactCloseness = 0.5;
}

void LinePainterNode::setLines(MapLines lines)
{
    m_lines = std::move(lines);
    markDirty(DirtyMaterial);
}

QRectF LinePainterNode::rect() const
{
    return m_lines ? QRectF(QPointF(), m_lines->viewport.size()) : QRectF();
}

void LinePainterNode::render(const RenderState *state)
{
    QSGRendererInterface *renderer = m_window->rendererInterface();
    auto *painter = static_cast<QPainter *>(renderer->getResource(m_window, QSGRendererInterface::PainterResource));
    if (!painter || !m_lines)
        return;
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const MapViewport &viewport = m_lines->viewport;
    for (const MapLines::Stroke &stroke : m_lines->strokes) {
        painter->setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Until a line is reduced, a point within half a view point of the last one drawn is
        // left out: the frames before the reduction is ready cost what the view shows.
        const double closest = stroke.lines.pyramid->isReduced() ? 0 : kExactCloseness * kExactCloseness;
        m_lines->forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *) {
            QPolygonF line;
            line.reserve(run.size());
            for (qsizetype index = 0; index < run.size(); ++index) {
                const QPointF at = viewport.pointForMapPoint(run[index]);
                const QPointF step = line.isEmpty() ? QPointF() : at - line.last();
                if (line.isEmpty() || index + 1 == run.size() || QPointF::dotProduct(step, step) >= closest)
                    line.append(at);
            }
            if (line.size() == 1)
                painter->drawPoint(line.first());
            else
                painter->drawPolyline(line);
        });
    }
}
