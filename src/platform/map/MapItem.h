#pragma once

#include "TileKey.h"
#include "TileLoader.h"

#include <QPointer>
#include <QQuickPaintedItem>

class MKMapView;
class MapLineLayer;
class MapMarkerLayer;
class MapViewport;

// Draws an MKMapView in Qt Quick: the ground (the offline basemap, or a plain grid without it)
// and the tiles of its map type, then in layers over them the overlays' lines (MapLineLayer) and the annotation images, a compass and the tiles'
// credit (MapMarkerLayer); each repaints only when what it shows changes. Drags, wheel turns and
// pinches become the map view's renderer events. Tiles are requested on the main thread whenever
// what the view shows changes; painting only reads what has been loaded.
//
//     import Tachora.Map 1.0
//     MapItem { mapView: view }
class MapItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(MKMapView *mapView READ mapView WRITE setMapView NOTIFY mapViewChanged)

public:
    // A drag starts once the pointer has moved this far; shorter moves are taps.
    static constexpr double kDragThreshold = 4;

    explicit MapItem(QQuickItem *parent = nullptr);

    MKMapView *mapView() const { return m_mapView; }
    void setMapView(MKMapView *mapView);
    const TileLoader &tileLoader() const { return m_tiles; }

    void paint(QPainter *painter) override;

signals:
    void mapViewChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    static void paintGround(QPainter *painter, const MapViewport &viewport, int mapType);
    void reportSize();
    void requestVisibleTiles();
    void showChangedRegion();
    void beginDrag(QPointF at);
    void dragTo(QPointF at);
    void pinch(QPointF first, QPointF second);

    QPointer<MKMapView> m_mapView;
    TileLoader m_tiles;
    MapLineLayer *m_lines;
    MapMarkerLayer *m_markers;
    std::optional<QPointF> m_dragOrigin;
    bool m_dragging = false;
    double m_pinchDistance = 0;
};
