#include "LinePainterNode.h"

#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>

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
        m_lines->forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *) {
            QPolygonF line;
            line.reserve(run.size());
            for (const MKMapPoint &point : run)
                line.append(viewport.pointForMapPoint(point));
            if (line.size() == 1)
                painter->drawPoint(line.first());
            else
                painter->drawPolyline(line);
        });
    }
}
