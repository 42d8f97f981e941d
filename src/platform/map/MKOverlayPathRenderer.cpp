/*
 * Decides whether a stroke would be visible and passes the subclass's polylines to the line
 * reducer.
 */
#include "MKOverlayPathRenderer.h"

bool MKOverlayPathRenderer::canStroke() const
{
    return m_strokeColor.isValid() && m_strokeColor.alpha() > 0 && m_lineWidth > 0;
}

ReducedLines::Frame MKOverlayPathRenderer::lines(const std::function<void()> &ready) const
{
    return m_lines.frame(polylines(), ready);
}
