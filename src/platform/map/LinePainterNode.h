#pragma once

#include "LineRaster.h"
#include "MapLines.h"

#include <QSGRenderNode>
#include <functional>
#include <optional>

class QQuickWindow;

// The line layer's node for the software scene graph: places the layer's picture when one is
// ready for these lines at this zoom, and otherwise strokes the visible runs with the window's
// painter and has a picture drawn for the frames that follow.
class LinePainterNode : public QSGRenderNode
{
public:
    // `repaint` asks for another frame (a picture is ready); it is called on the main thread.
    LinePainterNode(QQuickWindow *window, std::function<void()> repaint)
        : m_window(window), m_repaint(std::move(repaint))
    {
    }

    void setLines(MapLines lines);
    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override;

private:
    QQuickWindow *m_window;
    std::function<void()> m_repaint;
    std::optional<MapLines> m_lines;
    LineRaster m_raster;
};
