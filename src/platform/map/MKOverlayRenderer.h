#pragma once

class MKOverlay;
class MapViewport;
class QPainter;

// Draws one overlay. The plain renderer draws nothing; subclasses stroke lines.
class MKOverlayRenderer
{
public:
    // `overlay` is not owned: the map view owns overlays and their renderers together.
    explicit MKOverlayRenderer(MKOverlay *overlay) : m_overlay(overlay) {}
    virtual ~MKOverlayRenderer() = default;

    MKOverlay *overlay() const { return m_overlay; }
    virtual void draw(QPainter *, const MapViewport &) const {}

private:
    MKOverlay *m_overlay;
};
