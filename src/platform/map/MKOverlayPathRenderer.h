#pragma once

#include "MKMapRect.h"
#include "MKOverlayRenderer.h"

#include <QColor>

class MKPolyline;

// A renderer that strokes lines in one colour and width (view points). Without a stroke colour
// nothing is drawn.
class MKOverlayPathRenderer : public MKOverlayRenderer
{
public:
    using MKOverlayRenderer::MKOverlayRenderer;

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color) { m_strokeColor = color; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }

protected:
    bool canStroke() const;
    void applyPen(QPainter *painter) const;
    // The map area in which a line can show: the view grown by the line's width.
    MKMapRect reach(const MapViewport &viewport) const;
    // Strokes `polyline` with the applied pen, unless it lies wholly outside `reach`. Culling
    // comes first: a long recording is thousands of segments, nearly all out of view.
    void strokePolyline(QPainter *painter, const MapViewport &viewport, const MKMapRect &reach,
                        const MKPolyline &polyline) const;

private:
    QColor m_strokeColor;
    double m_lineWidth = 1;
};
