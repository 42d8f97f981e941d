/*
 * Paints the lines straight into the window's QPainter. setLines() stores them and marks the node
 * dirty; render() then draws the raster's picture or, lacking one, strokes the lines and asks for
 * a picture.
 */
#include "LinePainterNode.h"

#include "LineStroking.h"

#include <QPainter>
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
    // Set before the node's matrix, because QPainter takes a clip region in the coordinates in
    // force at the call.
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    if (const std::optional<LineRaster::Placed> picture = m_raster.placed(*m_lines)) {
        painter->drawImage(picture->topLeft, picture->image);
        return;
    }
    strokeLines(*painter, *m_lines);
    // Comes after stroking, so this frame already shows the lines while the picture is still to
    // come.
    m_raster.prepare(*m_lines, m_window->effectiveDevicePixelRatio(), m_repaint);
}
