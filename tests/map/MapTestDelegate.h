#pragma once

#include "platform/map/MKAnnotationView.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"
#include "platform/map/MKMultiPolyline.h"
#include "platform/map/MKMultiPolylineRenderer.h"
#include "platform/map/MKPolylineRenderer.h"

#include <QColor>

// The app's dark colour, in which the map screen draws its route.
inline const QColor kDarkColor(29, 25, 55);

// A delegate as the screens write one: marker views reused under "Annotation" with one image,
// line renderers in the dark colour, 4 points wide. It counts what it is asked.
class MapTestDelegate : public MKMapViewDelegate
{
public:
    MKAnnotationView *viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation) override
    {
        ++viewRequests;
        MKAnnotationView *view = mapView->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("Annotation"));
        if (!view)
            view = new MKAnnotationView(annotation, QStringLiteral("Annotation"));
        view->setImage(imageName);
        return view;
    }

    MKOverlayRenderer *rendererForOverlay(MKMapView *, MKOverlay *overlay) override
    {
        ++rendererRequests;
        MKOverlayPathRenderer *renderer = nullptr;
        if (auto *multi = dynamic_cast<MKMultiPolyline *>(overlay))
            renderer = new MKMultiPolylineRenderer(multi);
        else if (auto *polyline = dynamic_cast<MKPolyline *>(overlay))
            renderer = new MKPolylineRenderer(polyline);
        else
            return new MKOverlayRenderer(overlay);
        renderer->setStrokeColor(kDarkColor);
        renderer->setLineWidth(4);
        return renderer;
    }

    QString imageName = QStringLiteral("ic_locMarker");
    int viewRequests = 0;
    int rendererRequests = 0;
};

inline MKPolyline *makeLine(std::initializer_list<CLLocationCoordinate2D> coordinates)
{
    return MKPolyline::polylineWithCoordinates(std::data(coordinates), qsizetype(coordinates.size()));
}
