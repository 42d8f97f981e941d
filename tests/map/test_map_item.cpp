/*
 * Runs the Qt Quick map item against a real map view and checks what is drawn and how input moves
 * the camera. Before each test, init builds a new view and a 200 by 200 item on it, with the
 * shared tile source pointed at an unreachable server. Tests then change the view or send events
 * to the item, and read the result from the viewport or from the pixels of a frame drawn
 * offscreen. The tile source outlives the tests, so cleanup puts its usual layer back.
 */
#include "MapTestDelegate.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/map/MKPointAnnotation.h"
#include "platform/map/MapItem.h"
#include "platform/map/MapQmlTypes.h"
#include "platform/map/TileCoverage.h"
#include "platform/map/TileSource.h"
#include "support/TestDataDirectory.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QWheelEvent>

namespace {
// The camera set in init looks here, so this place is drawn at (100, 100) of the item. The pixel
// positions in the tests depend on that.
constexpr CLLocationCoordinate2D kCenter{41.0, 29.0};
const QColor kMarkerBlue(0x4b, 0x6d, 0xff); // the middle of "ic_locMarker"

// Nothing listens on port 1 of this machine: every tile request fails at once, as offline.
TileLayer unreachableLayer()
{
    return {QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"), QStringLiteral("© OpenStreetMap contributors"), 19};
}

// One frame of the item and its layers, drawn by the software scene graph as the offscreen app
// draws it.
QImage renderOffscreen(MapItem &item)
{
    QQuickWindow window;
    // Black shows wherever the item paints nothing, which lets a test tell drawn ground from a
    // gap.
    window.setColor(Qt::black);
    window.resize(item.size().toSize());
    // This sets the visual parent and leaves ownership with the caller. The window lasts only for
    // this call, so the item is detached again below and can be drawn in another window next time.
    item.setParentItem(window.contentItem());
    const QImage image = window.grabWindow();
    item.setParentItem(nullptr);
    return image;
}

// The tolerance applies to each channel separately and alpha is ignored. Negated checks pass a
// large tolerance to demand a clearly different colour, or 0 to rule out just the exact one.
bool sameColor(QRgb pixel, const QColor &color, int tolerance = 2)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance
        && std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

void send(QQuickItem &item, QEvent::Type type, QPointF at)
{
    // The first button is the one that changed, none for a move; the second is what is held after
    // the event, so none on release. Item and global position are the same, as no window is
    // involved.
    QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // Sending straight to the item is synchronous, so a test can check the effect on its next
    // line.
    QCoreApplication::sendEvent(&item, &event);
}
}

class MapItemTest : public QObject
{
    Q_OBJECT

private slots:
    // The graphics API has to be chosen before the first QQuickWindow exists, hence once here and
    // not in init.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init()
    {
        data = std::make_unique<TestDataDirectory>();
        // This must come before the item is made, or the item would ask the real tile server.
        TileSource::shared().setStandardLayer(unreachableLayer());
        map = std::make_unique<MKMapView>();
        map->setDelegate(&delegate);
        MKMapCamera camera;
        camera.centerCoordinate = kCenter;
        camera.centerCoordinateDistance = 1000;
        map->setCamera(camera);
        item = std::make_unique<MapItem>();
        item->setSize(QSizeF(200, 200));
        item->setMapView(map.get());
    }

    void cleanup()
    {
        // The item goes first because it was given a plain pointer to the view.
        item.reset();
        map.reset();
        TileSource::shared().setStandardLayer(TileSource::openStreetMapLayer());
    }

    void reportsItsSizeToTheMapView()
    {
        QCOMPARE(map->bounds().size(), QSizeF(200, 200));
        item->setSize(QSizeF(320, 240));
        QCOMPARE(map->bounds().size(), QSizeF(320, 240));
    }

    void isMadeFromQml()
    {
        registerMapQmlTypes();
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Tachora.Map 1.0\nMapItem { width: 120; height: 90 }", QUrl());
        const QVariantMap properties{{"mapView", QVariant::fromValue(map.get())}};
        // The caller owns the created object. Declared after the engine and the component, it is
        // destroyed before them.
        std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *fromQml = qobject_cast<MapItem *>(made.get());
        QCOMPARE(fromQml->mapView(), map.get());
        // The item from init is attached to the same view, so this also shows that the size
        // reported last counts.
        QCOMPARE(map->bounds().size(), QSizeF(120, 90));
    }

    // Offline: the plain ground, the dark 4-point route line and the marker image still show.
    void drawsLinesAndMarkersWithoutTiles()
    {
        map->addOverlay(makeLine({{kCenter.latitude, 28.99}, {kCenter.latitude, 29.01}}));
        const CLLocationCoordinate2D markerAt{41.001, 29.0};
        map->addAnnotation(new MKPointAnnotation(markerAt, QStringLiteral("Start")));
        const QImage image = renderOffscreen(*item);

        // The line runs through the middle, 4 points thick.
        QVERIFY(sameColor(image.pixel(30, 99), kDarkColor, 0));
        // Four points about y = 100 cover 98 to 102. Rows 99 and 100 lie inside, where the colour
        // must be exact, and 104 is clear of the edge.
        QVERIFY(sameColor(image.pixel(30, 100), kDarkColor, 0));
        QVERIFY(!sameColor(image.pixel(30, 104), kDarkColor, 40));
        const QPointF marker = map->viewport().pointForMapPoint(MKMapPointForCoordinate(markerAt));
        // Makes sure the pixel sampled next is well away from the line, so that only the marker
        // can colour it.
        QVERIFY(marker.y() < 80);
        QVERIFY(sameColor(image.pixel(marker.toPoint()), kMarkerBlue));
        // Nowhere near either: ground, not black.
        QVERIFY(qGray(image.pixel(170, 30)) > 150);
        // The tiles' credit in the bottom right corner: a light box with dark text.
        int darkPixels = 0;
        // Row 192 is 8 points above the bottom edge. Counting dark pixels along it finds the
        // lettering without depending on the font.
        for (int x = 100; x < 200; ++x)
            darkPixels += qGray(image.pixel(x, 192)) < 120 ? 1 : 0;
        QVERIFY(darkPixels > 10);
    }

    // The recording's line grows in place: the new stretch shows, the line stays one overlay.
    void drawsALineThatGrows()
    {
        auto *line = makeLine({{kCenter.latitude, 28.99}, {kCenter.latitude, 29.0}});
        map->addOverlay(line);
        // The line still ends in the middle, so nothing dark is 70 points above it. The point
        // added next lies far beyond the top edge, which takes the new stretch straight through
        // this pixel.
        QVERIFY(!sameColor(renderOffscreen(*item).pixel(100, 30), kDarkColor, 0));
        QVERIFY(map->extendPolyline(line, {41.01, 29.0}));
        const QImage image = renderOffscreen(*item);
        QVERIFY(sameColor(image.pixel(100, 30), kDarkColor, 0));
        QVERIFY(sameColor(image.pixel(30, 100), kDarkColor, 0));
        QCOMPARE(map->overlays().size(), 1);

        // A line the map does not show is left alone.
        std::unique_ptr<MKPolyline> stray(makeLine({kCenter}));
        QVERIFY(!map->extendPolyline(stray.get(), kCenter));
        QCOMPARE(stray->pointCount(), 1);
    }

    void drawsTheUserPositionWithItsView()
    {
        map->setShowsUserLocation(true);
        map->setUserLocation(CLLocation(kCenter, 5, -1, 0, QDateTime::currentDateTimeUtc()));
        const QImage image = renderOffscreen(*item);
        QVERIFY(sameColor(image.pixel(100, 100), kMarkerBlue));
    }

    void mouseDragMovesTheMapAndEndsFollowing()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollow);
        // The position equals the centre, so following does not shift the map before the drag
        // begins.
        map->setUserLocation(CLLocation(kCenter, 5, -1, 0, QDateTime::currentDateTimeUtc()));
        const MKMapPoint before = map->viewport().center();
        send(*item, QEvent::MouseButtonPress, {100, 100});
        // About 2.2 points of movement is still a click and must not end following.
        send(*item, QEvent::MouseMove, {102, 101});
        QCOMPARE(map->userTrackingMode(), int(MKMapView::TrackingFollow));
        send(*item, QEvent::MouseMove, {150, 80});
        send(*item, QEvent::MouseButtonRelease, {150, 80});
        QCOMPARE(map->userTrackingMode(), int(MKMapView::TrackingNone));
        // The place under the press must end up under the release, so the first small movement
        // counts towards the drag as well.
        QVERIFY(QLineF(map->viewport().pointForMapPoint(before), QPointF(150, 80)).length() < 1e-3);
    }

    void wheelZoomsAboutThePointer()
    {
        const double scale = map->viewport().scale();
        // Off the centre on purpose: zooming about the middle would move the place under this
        // point and fail the last check.
        const QPointF pointer(40, 160);
        const MKMapPoint under = map->viewport().mapPointForPoint(pointer);
        // An angle delta of 240 is two notches of a common wheel, which together must double the
        // scale.
        QWheelEvent wheel(pointer, pointer, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(item.get(), &wheel);
        QVERIFY(std::abs(map->viewport().scale() / scale - 2) < 1e-9);
        QVERIFY(QLineF(map->viewport().pointForMapPoint(under), pointer).length() < 1e-3);
    }

    // A fresh tile kept on disk is drawn without asking any server.
    void drawsATileFromTheDiskCache()
    {
        item.reset(); // its tiles around the default centre would be asked of the server
        const TileLayer layer = unreachableLayer();
        const MKMapPoint london = MKMapPointForCoordinate({51.5074, -0.1278});
        const double span = TileCoverage::tileSpan(15);
        // A level 15 tile spans 8192 map points, and cutting off the fraction gives its number: x
        // is 16372 for London. The layer's id must match that of the layer set in init, or the
        // item would look for another tile.
        const TileKey key{layer.id(), 15, int(london.x / span), int(london.y / span)};
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(QColor(255, 0, 255));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && tile.save(&buffer, "PNG"));
        // An expired tile would be revalidated with the server, and the count of started requests
        // below would no longer be 0.
        const TileFreshness freshForAnHour{{}, {}, QDateTime::currentDateTimeUtc().addSecs(3600)};
        QVERIFY(TileDiskCache(DataDirectory::filePath(QStringLiteral("tiles"))).write(key, png, freshForAnHour));

        // A view in the middle of that tile, drawn at the tile's own scale, needs no other tile.
        MKMapView londonMap;
        MKMapCamera camera;
        camera.centerCoordinate = MKCoordinateForMapPoint({(key.x + 0.5) * span, (key.y + 0.5) * span});
        // 256 / 8192 is 1/32 point per map point, which makes the tile 256 points wide. The 100 by
        // 100 view shows its points 78 to 178, so no neighbour comes into sight.
        camera.centerCoordinateDistance =
            MapViewport::distanceForScale(256 / span, camera.centerCoordinate.latitude, 100);
        londonMap.setCamera(camera);
        // Declared after its map view so that it is destroyed before it.
        MapItem londonItem;
        londonItem.setSize(QSizeF(100, 100));
        londonItem.setMapView(&londonMap);

        // The tile arrives through the main queue, which has to be run before a frame can show it.
        QVERIFY(runMainQueueUntil([&] { return !londonItem.tileLoader().tile(key).isNull(); }));
        const QImage image = renderOffscreen(londonItem);
        QVERIFY(sameColor(image.pixel(50, 50), QColor(255, 0, 255), 0));
        QCOMPARE(londonItem.tileLoader().downloader().startedCount(), 0);
    }

private:
    std::unique_ptr<TestDataDirectory> data;
    // Declared before the view that is given its address, so it outlives that view.
    MapTestDelegate delegate;
    std::unique_ptr<MKMapView> map;
    std::unique_ptr<MapItem> item;
};

// Windows and items need a full GUI application, so the guiless main would not do here.
QTEST_MAIN(MapItemTest)
#include "test_map_item.moc"
