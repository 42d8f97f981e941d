#pragma once

#include "AssetImageCache.h"

class MKMapView;
class MapViewport;
class QPainter;

// Draws every annotation of a map view upright at its coordinate: the image of its view, or a
// plain dot when the delegate gave no view or no image.
class AnnotationPainter
{
public:
    void paint(QPainter *painter, const MapViewport &viewport, const MKMapView &mapView);

private:
    static void paintDot(QPainter *painter, QPointF at);

    AssetImageCache m_images;
};
