/*
 * Draws a map view's annotations in list order, so a later one covers an earlier one. The viewport
 * turns each coordinate into a view point, and the image cache supplies the picture at the
 * device's pixel ratio.
 */
#include "AnnotationPainter.h"

#include "MKAnnotationView.h"
#include "MKMapView.h"
#include "MapViewport.h"

#include <QPaintDevice>
#include <QPainter>

namespace {
constexpr double kDotRadius = 7;
const QColor kDotColor(74, 105, 255);
}

void AnnotationPainter::paint(QPainter *painter, const MapViewport &viewport, const MKMapView &mapView)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRectF visible(QPointF(), viewport.size());
    for (MKAnnotation *annotation : mapView.annotations()) {
        const MKAnnotationView *view = mapView.viewForAnnotation(annotation);
        // Only an existing view can hide its annotation; without a view it goes on to the dot.
        if (view && (view->isHidden() || view->alpha() <= 0))
            continue;
        QPointF at = viewport.pointForMapPoint(MKMapPointForCoordinate(annotation->coordinate()));
        const QImage image = view ? m_images.image(view->imageName(), ratio) : QImage();
        if (image.isNull()) {
            paintDot(painter, at);
            continue;
        }
        // The offset moves images only: a dot sits right on the coordinate.
        at += view->centerOffset();
        const QSizeF size = image.deviceIndependentSize();
        const QRectF target(at - QPointF(size.width() / 2, size.height() / 2), size);
        if (!visible.intersects(target))
            continue;
        painter->setOpacity(view->alpha());
        painter->drawImage(target, image);
        // Dots set no opacity of their own, so a translucent image must not leave its alpha
        // behind.
        painter->setOpacity(1);
    }
}

void AnnotationPainter::paintDot(QPainter *painter, QPointF at)
{
    painter->setPen(QPen(Qt::white, 2.5));
    painter->setBrush(kDotColor);
    painter->drawEllipse(at, kDotRadius, kDotRadius);
}
