#include "MapLineLayer.h"

#include "LineGeometryNode.h"
#include "LinePainterNode.h"
#include "MKMapView.h"
#include "MKOverlayPathRenderer.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

MapLineLayer::MapLineLayer(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void MapLineLayer::setMapView(MKMapView *mapView)
{
    m_mapView = mapView;
    update();
}

MapLines MapLineLayer::lines()
{
    MapLines lines{MapViewport(m_mapView ? m_mapView->camera() : MKMapCamera(), size()), {}};
    if (!m_mapView)
        return lines;
    const std::function<void()> ready = updateWhileAlive();
    for (const MKOverlayRenderer *renderer : m_mapView->renderers()) {
        const auto *path = dynamic_cast<const MKOverlayPathRenderer *>(renderer);
        if (path && path->canStroke())
            lines.strokes.append({path->strokeColor(), path->lineWidth(), path->lines(ready)});
    }
    return lines;
}

// Asks for another frame from work that finishes later, if the layer is still there then.
std::function<void()> MapLineLayer::updateWhileAlive()
{
    return [self = QPointer<MapLineLayer>(this)] {
        if (self)
            self->update();
    };
}

// On a GPU the lines are triangles with hard edges: the layer is drawn through a multisampled
// texture of its own, which smooths them without touching the rest of the window.
void MapLineLayer::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange || !data.window)
        return;
    const bool software = data.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                          || QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    if (auto *layer = property("layer").value<QObject *>(); layer && !software) {
        layer->setProperty("samples", 4);
        layer->setProperty("enabled", true);
    }
}

QSGNode *MapLineLayer::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    if (size().isEmpty() || !window()) {
        delete oldNode;
        return nullptr;
    }
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto *node = oldNode ? static_cast<LinePainterNode *>(oldNode) : new LinePainterNode(window(), updateWhileAlive());
        node->setLines(lines());
        return node;
    }
    auto *node = oldNode ? static_cast<LineGeometryNode *>(oldNode) : new LineGeometryNode;
    node->setLines(lines());
    return node;
}
