#pragma once

class MKOverlay;

// Draws one overlay. The plain renderer draws nothing; path renderers stroke lines.
class MKOverlayRenderer
{
public:
    // `overlay` is not owned: the map view owns overlays and their renderers together.
    explicit MKOverlayRenderer(MKOverlay *overlay) : m_overlay(overlay) {}
    virtual ~MKOverlayRenderer() = default;

    MKOverlay *overlay() const { return m_overlay; }

private:
    MKOverlay *m_overlay;
};
