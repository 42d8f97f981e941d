#pragma once

#include "MKOverlayRenderer.h"
#include "ReducedLines.h"

#include <QColor>
#include <QList>
#include <functional>

class MKPolyline;

// A renderer that strokes lines in one colour and width (view points). Without a stroke colour
// nothing is drawn. The map's line layer draws what `lines` gives.
class MKOverlayPathRenderer : public MKOverlayRenderer
{
public:
    using MKOverlayRenderer::MKOverlayRenderer;

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color) { m_strokeColor = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    bool canStroke() const;

    // The polylines this renderer strokes, in order.
    virtual QList<const MKPolyline *> polylines() const = 0;
    // Their drawing form for this frame; `ready` runs on the main thread when a better one is.
    ReducedLines::Frame lines(const std::function<void()> &ready) const;

private:
    QColor m_strokeColor;
    double m_lineWidth = 1;
    mutable ReducedLines m_lines;
};
