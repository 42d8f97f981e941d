/*
 * Supplies marker views from the map's reuse pool, where all of them share one identifier, and
 * makes a new one only when the pool has none to give.
 */
#include "MapDelegateViews.h"

#include "platform/map/MKAnnotationView.h"
#include "platform/map/MKMapView.h"

namespace {
const QString MarkerIdentifier = QStringLiteral("Annotation");
}

MKAnnotationView *MapDelegateViews::marker(MKMapView *map, MKAnnotation *annotation, const QString &image)
{
    MKAnnotationView *view = map->dequeueReusableAnnotationViewWithIdentifier(MarkerIdentifier);
    if (view) {
        // A reused view still belongs to its earlier annotation until this call.
        view->setAnnotation(annotation);
    } else {
        view = new MKAnnotationView(annotation, MarkerIdentifier);
        view->setCanShowCallout(false);
    }
    if (!image.isNull())
        view->setImage(image);
    return view;
}
