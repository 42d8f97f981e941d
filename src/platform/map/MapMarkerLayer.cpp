#include "MapMarkerLayer.h"

#include "MKMapView.h"
#include "MapOrnaments.h"
#include "TileSource.h"

#include <QPainter>

MapMarkerLayer::MapMarkerLayer(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void MapMarkerLayer::setMapView(MKMapView *mapView)
{
    m_mapView = mapView;
    update();
}

void MapMarkerLayer::paint(QPainter *painter)
{
    if (!m_mapView)
        return;
    const MapViewport viewport(m_mapView->camera(), size());
    painter->setRenderHint(QPainter::Antialiasing);
    m_annotations.paint(painter, viewport, *m_mapView);
    if (m_mapView->showsCompass())
        MapOrnaments::paintCompass(painter, viewport);
    const TileLayer layer = TileSource::shared().layer(m_mapView->mapType());
    if (!layer.urlTemplate.isEmpty())
        MapOrnaments::paintAttribution(painter, viewport, layer.attribution);
}
