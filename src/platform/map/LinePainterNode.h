#pragma once

#include "MapLines.h"

#include <QSGRenderNode>
#include <optional>

class QQuickWindow;

// The line layer's node for the software scene graph: strokes the visible runs with the
// window's painter, antialiased, with round caps and joins.
class LinePainterNode : public QSGRenderNode
{
public:
    explicit LinePainterNode(QQuickWindow *window) : m_window(window) {}

    void setLines(MapLines lines);
    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override;

private:
    QQuickWindow *m_window;
    std::optional<MapLines> m_lines;
};
