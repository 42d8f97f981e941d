#pragma once

class MKAnnotation;
class MKAnnotationView;
class MKMapView;
class MKOverlay;
class MKOverlayRenderer;

// What a map view asks of the screen that shows it. Called on the main thread.
class MKMapViewDelegate
{
public:
    virtual ~MKMapViewDelegate() = default;

    // The view that draws `annotation`, asked once for each annotation (the user's position
    // included) when it joins the map. The map view takes ownership of a new view; a view from
    // `dequeueReusableAnnotationViewWithIdentifier` may be returned again. Null draws a plain dot.
    virtual MKAnnotationView *viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation) = 0;

    // The renderer that draws `overlay`, asked once when the overlay is added; the map view takes
    // ownership. Null draws nothing.
    virtual MKOverlayRenderer *rendererForOverlay(MKMapView *mapView, MKOverlay *overlay) = 0;
};
