#pragma once

#include "MapLines.h"

#include <QPointer>
#include <QQuickItem>
#include <functional>

class MKMapView;

// The map view's lines as scene-graph nodes, over the ground and tiles and under the markers:
// each path renderer's lines reduced for the zoom level, only the parts in view. The software
// scene graph strokes them with its painter; GPU scene graphs keep them as triangles.
class MapLineLayer : public QQuickItem
{
    Q_OBJECT

public:
    explicit MapLineLayer(QQuickItem *parent = nullptr);

    void setMapView(MKMapView *mapView);
    // What the next frame draws; asking may start reducing lines that changed.
    MapLines lines();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    std::function<void()> updateWhileAlive();

    QPointer<MKMapView> m_mapView;
};
