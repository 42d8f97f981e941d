#pragma once

#include "platform/map/MKOverlayPathRenderer.h"
#include "platform/map/MKOverlayRenderer.h"

#include <QColor>
#include <QString>

class MKAnnotation;
class MKAnnotationView;
class MKMapView;

// What the screens' map delegates hand their maps: marker views and line renderers.
namespace MapDelegateViews {

// The map's reusable marker view for `annotation`, made without a callout when the map has none
// to reuse, showing `image` (a null image keeps whatever the reused view showed).
MKAnnotationView *marker(MKMapView *map, MKAnnotation *annotation, const QString &image);

// `Renderer` for `overlay` in `color` at `width` points when the overlay is the `Line` it draws,
// else the plain renderer, which draws nothing.
template<typename Line, typename Renderer>
MKOverlayRenderer *line(MKOverlay *overlay, const QColor &color, double width)
{
    auto *line = dynamic_cast<Line *>(overlay);
    if (!line)
        return new MKOverlayRenderer(overlay);
    auto *renderer = new Renderer(line);
    renderer->setStrokeColor(color);
    renderer->setLineWidth(width);
    return renderer;
}

}
