/*
 * Draws the ground, the tiles and the offline notice, and turns mouse, wheel and touch input into
 * pans and zooms. Input never moves the picture directly: it goes to the map view, whose change
 * signals come back to showChangedRegion, which requests the tiles in sight and schedules the
 * repaints. Two child items, given the same size and map view, draw the lines and the markers.
 * Without a map view, input has no effect and just the ground is painted.
 */
#include "MapItem.h"

#include "MKMapView.h"
#include "MapBackdrop.h"
#include "MapLineLayer.h"
#include "MapMarkerLayer.h"
#include "MapOrnaments.h"
#include "TileCoverage.h"
#include "TilePainter.h"
#include "TileSource.h"
#include "basemap/BasemapPainter.h"
#include "basemap/OfflineBasemap.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataDirectory.h"

#include <QPainter>

#include <cmath>

namespace {
// One wheel notch (120 eighths of a degree) zooms by half a level.
constexpr double kWheelNotch = 120;
constexpr double kLevelsPerNotch = 0.5;
}

MapItem::MapItem(QQuickItem *parent)
    : QQuickPaintedItem(parent),
      m_tiles(TileDiskCache(DataDirectory::filePath(QStringLiteral("tiles"))), TileSource::shared().userAgent()),
      m_lines(new MapLineLayer(this)),
      m_markers(new MapMarkerLayer(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setOpaquePainting(true);
    connect(&m_tiles, &TileLoader::tileLoaded, this, [this] { update(); });
    // Tiles have to be requested again here, whereas a loaded tile or a change of offline state
    // needs just a repaint.
    connect(&m_tiles, &TileLoader::serverMayAnswerAgain, this, &MapItem::requestVisibleTiles);
    connect(&m_tiles.downloader(), &TileDownloader::offlineChanged, this, [this] { update(); });
    connect(&TileSource::shared(), &TileSource::changed, this, &MapItem::showChangedRegion);
    connect(&OfflineBasemap::shared(), &OfflineBasemap::loaded, this, &MapItem::showChangedRegion);
    // Started after the connection above, so that the loaded signal cannot be missed.
    OfflineBasemap::shared().load();
}

void MapItem::setMapView(MKMapView *mapView)
{
    if (m_mapView == mapView)
        return;
    if (m_mapView)
        m_mapView->disconnect(this);
    m_mapView = mapView;
    if (m_mapView) {
        connect(m_mapView, &UIView::changed, this, &MapItem::showChangedRegion);
        connect(m_mapView, &MKMapView::cameraChanged, this, &MapItem::showChangedRegion);
        connect(m_mapView, &MKMapView::overlaysChanged, m_lines, &QQuickItem::update);
        connect(m_mapView, &MKMapView::annotationsChanged, m_markers, &QQuickItem::update);
        // The size goes in before the first tile request below, because a rectangle waiting to be
        // fitted can move the camera once the view has a size.
        reportSize();
    }
    m_lines->setMapView(m_mapView);
    m_markers->setMapView(m_mapView);
    showChangedRegion();
    emit mapViewChanged();
}

void MapItem::paint(QPainter *painter)
{
    if (!m_mapView) {
        paintGround(painter, MapViewport(MKMapCamera(), size()), MKMapView::Standard);
        return;
    }
    const MapViewport viewport(m_mapView->camera(), size());
    paintGround(painter, viewport, m_mapView->mapType());
    const TileLayer layer = TileSource::shared().layer(m_mapView->mapType());
    TilePainter::paint(painter, viewport, TileCoverage::tilesForViewport(viewport, layer), m_tiles);
    // Only a map that draws tiles misses them.
    if (!layer.urlTemplate.isEmpty() && m_tiles.downloader().isOffline())
        MapOrnaments::paintNotice(painter, viewport, localized(QStringLiteral("Map tiles unavailable: offline")));
}

// The offline basemap once it is read; until then, or without one, the plain grid.
void MapItem::paintGround(QPainter *painter, const MapViewport &viewport, int mapType)
{
    // The local shared pointer keeps this basemap alive until it is painted, even if the shared
    // one is replaced meanwhile.
    if (const std::shared_ptr<const Basemap> basemap = OfflineBasemap::shared().basemap())
        BasemapPainter::paint(painter, viewport, *basemap, mapType);
    else
        MapBackdrop::paint(painter, viewport, mapType);
}

void MapItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere change of position leaves the viewport as it was, so nothing is requested or
    // repainted.
    if (newGeometry.size() != oldGeometry.size()) {
        m_lines->setSize(newGeometry.size());
        m_markers->setSize(newGeometry.size());
        reportSize();
        showChangedRegion();
    }
}

void MapItem::mousePressEvent(QMouseEvent *event)
{
    beginDrag(event->position());
    event->accept();
}

void MapItem::mouseMoveEvent(QMouseEvent *event)
{
    dragTo(event->position());
    event->accept();
}

void MapItem::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragOrigin.reset();
    event->accept();
}

void MapItem::wheelEvent(QWheelEvent *event)
{
    if (m_mapView && event->angleDelta().y() != 0) {
        // One notch of 120 gives half a level, a factor of about 1.41; a notch the other way gives
        // about 0.71.
        const double levels = event->angleDelta().y() / kWheelNotch * kLevelsPerNotch;
        m_mapView->rendererDidZoom(std::exp2(levels), event->position().x(), event->position().y());
    }
    event->accept();
}

void MapItem::touchEvent(QTouchEvent *event)
{
    const QList<QEventPoint> &points = event->points();
    if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel || points.isEmpty()) {
        // A pinch distance of 0 means no pinch is under way, so the next two-finger event just
        // records its distance.
        m_dragOrigin.reset();
        m_pinchDistance = 0;
    } else if (points.size() == 1) {
        m_pinchDistance = 0;
        // After a pinch the origin is empty, so the finger left on the screen starts a new drag
        // where it is, and the map does not jump.
        if (event->type() == QEvent::TouchBegin || !m_dragOrigin)
            beginDrag(points.first().position());
        else
            dragTo(points.first().position());
    } else {
        m_dragOrigin.reset();
        pinch(points.at(0).position(), points.at(1).position());
    }
    event->accept();
}

// The map view's size decides its scale and what a framed rectangle fills; its origin is the
// scene's business.
void MapItem::reportSize()
{
    // An empty size is not passed on, so the map view keeps its last usable one.
    if (m_mapView && !size().isEmpty())
        m_mapView->setFrame(QRectF(m_mapView->frame().topLeft(), size()));
}

void MapItem::requestVisibleTiles()
{
    if (!m_mapView)
        return;
    const MapViewport viewport(m_mapView->camera(), size());
    const TileLayer layer = TileSource::shared().layer(m_mapView->mapType());
    m_tiles.request(TileCoverage::tilesForViewport(viewport, layer), layer);
}

// The line and marker layers are items of their own, so updating this item would not repaint them.
void MapItem::showChangedRegion()
{
    requestVisibleTiles();
    update();
    m_lines->update();
    m_markers->update();
}

void MapItem::beginDrag(QPointF at)
{
    m_dragOrigin = at;
    m_dragging = false;
}

void MapItem::dragTo(QPointF at)
{
    if (!m_dragOrigin || !m_mapView)
        return;
    const QPointF delta = at - *m_dragOrigin;
    // Below the threshold the origin stays at the press, so small moves add up: 3 across and 4
    // down count as 7. The first pan then carries the whole distance, and later ones the step
    // since the last event.
    if (!m_dragging && delta.manhattanLength() < kDragThreshold)
        return;
    m_dragging = true;
    m_dragOrigin = at;
    m_mapView->rendererDidPan(delta.x(), delta.y());
}

void MapItem::pinch(QPointF first, QPointF second)
{
    const double distance = QLineF(first, second).length();
    // Fingers going from 100 to 150 points apart zoom by 1.5 about their midpoint. The checks for
    // 0 skip the first event of a pinch and keep the factor finite and above zero.
    if (m_mapView && m_pinchDistance > 0 && distance > 0) {
        const QPointF middle = (first + second) / 2;
        m_mapView->rendererDidZoom(distance / m_pinchDistance, middle.x(), middle.y());
    }
    m_pinchDistance = distance;
}
