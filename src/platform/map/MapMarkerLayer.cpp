#include "MapMarkerLayer.h"

#include "MKMapView.h"
#include "MapOrnaments.h"
#include "TileSource.h"
#include "basemap/OfflineBasemap.h"

#include <QPainter>

MapMarkerLayer::MapMarkerLayer(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void MapMarkerLayer::setMapView(MKMapView *mapView)
{
    m_mapView = mapView;
    update();
}

// The credit of what the ground shows: the tiles' when there is a tile service, else the offline
// basemap's once it is drawn.
QString MapMarkerLayer::credit() const
{
    const TileLayer layer = TileSource::shared().layer(m_mapView->mapType());
    if (!layer.urlTemplate.isEmpty())
        return layer.attribution;
    return OfflineBasemap::shared().basemap() ? QStringLiteral("Natural Earth") : QString();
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
    MapOrnaments::paintAttribution(painter, viewport, credit());
}
