/*
 * Plays the renderer's part against a real MKMapView: the tests set the frame, send fixes, and
 * call rendererDidPan and rendererDidZoom directly, then read the outcome from the camera, the
 * viewport, the renderers and the annotation views. init() gives each test a new 400 by 800 map
 * and a reset delegate, whose request counters show how often the map asked for a renderer or a
 * view. Positions are mostly judged in view points, by sending map points through the viewport, so
 * a test fails when something is drawn in the wrong place even if the camera looks plausible.
 */
#include "MapTestDelegate.h"

#include "platform/map/MKPointAnnotation.h"

#include <QPointer>
#include <QPolygonF>
#include <QTest>

#include <cmath>

namespace {
constexpr CLLocationCoordinate2D kHome{41.0082, 28.9784};

// The default course of -1 stands for a fix that has no direction of travel.
CLLocation fixAt(CLLocationCoordinate2D coordinate, double course = -1)
{
    return CLLocation(coordinate, 5, course, 10, QDateTime::currentDateTimeUtc());
}

// Leaves room for rounding only: 1e-9 of a degree of latitude is about a tenth of a millimetre.
bool near(CLLocationCoordinate2D a, CLLocationCoordinate2D b)
{
    return std::abs(a.latitude - b.latitude) < 1e-9 && std::abs(a.longitude - b.longitude) < 1e-9;
}

// A route as the route detail screen frames it: the union of zero-size rectangles at each point.
MKMapRect routeRect(const QList<CLLocationCoordinate2D> &route)
{
    // The null rectangle adds nothing to a union. Starting from a zero rectangle instead would
    // pull the map's origin into the frame. An empty route stays null.
    MKMapRect rect = MKMapRectNull;
    for (const CLLocationCoordinate2D &coordinate : route)
        rect = MKMapRectUnion(rect, MKMapRect{MKMapPointForCoordinate(coordinate), {0, 0}});
    return rect;
}
}

class MapViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        map = std::make_unique<MKMapView>();
        map->setFrame(QRectF(0, 0, 400, 800));
        // Resets the counters by assignment, so the delegate keeps its address from test to test.
        delegate = MapTestDelegate();
        map->setDelegate(&delegate);
    }

    // Every point lands inside the padded area, and the route fills it in one direction.
    void framesARouteInsideThePadding()
    {
        const QList<CLLocationCoordinate2D> route = {{41.00, 28.97}, {41.02, 28.99}, {41.05, 28.98}};
        map->setVisibleMapRect(routeRect(route), {50, 50, 50, 50}, true);

        const MapViewport viewport = map->viewport();
        // With north up, the bounding box of the drawn points keeps the proportions of the route's
        // own map rectangle.
        QCOMPARE(viewport.camera().heading, 0.0);
        QPolygonF points;
        for (const CLLocationCoordinate2D &coordinate : route) {
            points.append(viewport.pointForMapPoint(MKMapPointForCoordinate(coordinate)));
            QVERIFY(MKMapRectContainsPoint(map->visibleMapRect(), MKMapPointForCoordinate(coordinate)));
        }
        const QRectF drawn = points.boundingRect();
        // Padding of 50 on each side of 400 by 800 leaves 300 by 700 at (50, 50); the tested
        // rectangle is 0.1 larger on each side to absorb rounding.
        QVERIFY2(QRectF(49.9, 49.9, 300.2, 700.2).contains(drawn), qPrintable(QStringLiteral("%1 %2 %3 %4")
            .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));
        // Being inside is not enough, since a tiny drawing would be too. This route is about 3.3
        // times as tall as wide on the map, more than 700 / 300, so here it is the height that
        // reaches 700.
        QVERIFY(std::abs(drawn.height() - 700) < 0.5 || std::abs(drawn.width() - 300) < 0.5);
    }

    // Panels over the map leave part of it in sight: the padding counts from that part's edges,
    // and the frame is kept through a turn of the screen until the map is moved by hand.
    void framesARouteInTheUncoveredAreaAndKeepsIt()
    {
        const QList<CLLocationCoordinate2D> route = {{41.00, 28.97}, {41.02, 28.99}, {41.05, 28.98}};
        // Reads the viewport anew on each call, so the same check works after every change of
        // frame or uncovered area.
        const auto drawnRoute = [&] {
            QPolygonF points;
            for (const CLLocationCoordinate2D &coordinate : route)
                points.append(map->viewport().pointForMapPoint(MKMapPointForCoordinate(coordinate)));
            return points.boundingRect();
        };
        const auto inside = [](const QRectF &drawn, const QRectF &area) {
            return area.adjusted(-0.1, -0.1, 0.1, 0.1).contains(drawn);
        };
        map->setUncoveredArea(QRectF(0, 0, 400, 480));
        map->setVisibleMapRect(routeRect(route), {50, 50, 50, 50}, true);
        // The visible part is 400 by 480; less 50 on each side that is 300 by 380.
        QVERIFY(inside(drawnRoute(), QRectF(50, 50, 300, 380)));

        // The rectangle is not set again from here on: the map has to refit the route by itself.
        // The 480 by 500 part in sight leaves 380 by 400 inside the padding.
        map->setFrame(QRectF(0, 0, 900, 500));
        map->setUncoveredArea(QRectF(0, 0, 480, 500));
        QVERIFY(inside(drawnRoute(), QRectF(50, 50, 380, 400)));

        // Too little left in sight: the route is shown over the whole view rather than as a dot.
        map->setUncoveredArea(QRectF(0, 0, 900, 60));
        // A strip 60 high cannot hold 50 of padding above and below, so the whole 900 by 500 view
        // counts and leaves 800 by 400.
        QVERIFY(inside(drawnRoute(), QRectF(50, 50, 800, 400)));
        // A dot would also pass the check above; the height rules it out.
        QVERIFY(drawnRoute().height() > 300);

        // A pan by hand drops the kept frame, so the next change of the uncovered area must leave
        // the camera exactly where it was.
        map->rendererDidPan(30, 0);
        const MKMapCamera moved = map->camera();
        map->setUncoveredArea(QRectF(0, 0, 480, 500));
        QCOMPARE(map->camera(), moved);
    }

    void centresARouteInUnevenPadding()
    {
        const MKMapRect rect = routeRect({{41.00, 28.97}, {41.01, 28.98}});
        // The insets run top, left, bottom, right. What is left spans x from 0 to 300 and y from
        // 200 to 800, so its middle is (150, 500).
        map->setVisibleMapRect(rect, {200, 0, 0, 100}, false);
        const QPointF middle = map->viewport().pointForMapPoint(rect.midpoint());
        QVERIFY(std::abs(middle.x() - 150) < 0.01);
        QVERIFY(std::abs(middle.y() - 500) < 0.01);
    }

    // A screen frames its route when its view loads, before the renderer has sized the map.
    void framingWaitsForTheViewToHaveASize()
    {
        const MKMapRect rect = routeRect({{41.00, 28.97}, {41.02, 28.99}});
        map->setVisibleMapRect(rect, {50, 50, 50, 50}, true);
        // The map from init() already has its size, so its camera is the reference for the one
        // that gets its size later.
        const MKMapCamera expected = map->camera();

        MKMapView unsized;
        unsized.setVisibleMapRect(rect, {50, 50, 50, 50}, true);
        // Without a size no scale can be worked out, so the camera stays at its default and the
        // rectangle is held back.
        QCOMPARE(unsized.camera(), MKMapCamera());
        // The first real size applies the waiting rectangle, with the same result as framing a map
        // that was sized from the start.
        unsized.setFrame(QRectF(0, 0, 400, 800));
        QCOMPARE(unsized.camera(), expected);
    }

    void followingMovesTheCameraToEachFix()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollow);
        map->setUserLocation(fixAt(kHome, 90));
        QVERIFY(near(map->centerCoordinate(), kHome));
        // The fix has a course of 90, but plain following ignores it and stays north up.
        QCOMPARE(map->camera().heading, 0.0);
        // From the world view the camera comes down to street level once.
        QCOMPARE(map->camera().centerCoordinateDistance, MKMapView::kFollowCameraDistance);

        MKMapCamera closer = map->camera();
        // Stands for the user's own zoom: later fixes must move the centre and leave this distance
        // alone. Setting the camera does not end the following either.
        closer.centerCoordinateDistance = 300;
        map->setCamera(closer, false);
        const CLLocationCoordinate2D next{41.0090, 28.9790};
        map->setUserLocation(fixAt(next));
        QVERIFY(near(map->centerCoordinate(), next));
        QCOMPARE(map->camera().centerCoordinateDistance, 300.0);
    }

    void followingWithHeadingTurnsToTheCourse()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollowWithHeading);
        map->setUserLocation(fixAt(kHome, 135));
        QCOMPARE(map->camera().heading, 135.0);
        // A fix without course keeps the last direction.
        map->setUserLocation(fixAt(kHome, -1));
        QCOMPARE(map->camera().heading, 135.0);
        // Plain following is north up again.
        map->setUserTrackingMode(MKMapView::TrackingFollow);
        QCOMPARE(map->camera().heading, 0.0);
    }

    void dragEndsFollowing()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollowWithHeading);
        map->setUserLocation(fixAt(kHome, 30));
        map->rendererDidPan(40, -25);
        QCOMPARE(map->userTrackingMode(), int(MKMapView::TrackingNone));
        const MKMapCamera dragged = map->camera();
        QVERIFY(!near(dragged.centerCoordinate, kHome));
        // The drag ends the turning with the course but does not swing the map back to north.
        QCOMPARE(dragged.heading, 30.0);
        // A fix elsewhere, with another course, shows that neither the centre nor the heading
        // follows any more.
        map->setUserLocation(fixAt({41.02, 28.99}, 80));
        QCOMPARE(map->camera(), dragged);
    }

    // The content follows the finger: what was at the centre is now 40 points right, 25 up.
    void dragMovesTheMapWithTheFinger()
    {
        map->setCenterCoordinate(kHome);
        MKMapCamera turned = map->camera();
        // On a turned map the finger's movement has to be rotated into map directions; with
        // heading 0 a missing rotation would go unnoticed.
        turned.heading = 60;
        turned.centerCoordinateDistance = 2000;
        map->setCamera(turned);
        const MKMapPoint before = map->viewport().center();
        map->rendererDidPan(40, -25);
        const QPointF now = map->viewport().pointForMapPoint(before);
        // The middle of the 400 by 800 view is (200, 400); moved by (40, -25) it is (240, 375).
        QVERIFY(QLineF(now, QPointF(240, 375)).length() < 1e-3);
    }

    void zoomKeepsThePointUnderThePointer()
    {
        map->setCenterCoordinate(kHome);
        // Off the centre on purpose: doubling the scale around the middle (200, 400) would throw
        // this point to (0, 0), while zooming around the pointer leaves it in place.
        const QPointF pointer(100, 200);
        const MKMapPoint under = map->viewport().mapPointForPoint(pointer);
        const double scale = map->viewport().scale();
        map->rendererDidZoom(2, pointer.x(), pointer.y());
        QVERIFY(std::abs(map->viewport().scale() / scale - 2) < 1e-9);
        QVERIFY(QLineF(map->viewport().pointForMapPoint(under), pointer).length() < 1e-3);
    }

    void zoomWhileFollowingKeepsTheUserInTheMiddle()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollow);
        map->setUserLocation(fixAt(kHome));
        // The pointer is in a corner, yet the zoom goes around the user. Half the scale means
        // twice the camera distance.
        map->rendererDidZoom(0.5, 10, 10);
        QCOMPARE(map->userTrackingMode(), int(MKMapView::TrackingFollow));
        QVERIFY(near(map->centerCoordinate(), kHome));
        QCOMPARE(map->camera().centerCoordinateDistance, 2 * MKMapView::kFollowCameraDistance);
    }

    void keepsOnlyKnownTrackingModesButAnyMapType()
    {
        map->setUserTrackingMode(MKMapView::TrackingFollow);
        // Unknown modes are ignored and the current one stays, whereas setMapType below keeps even
        // a number it has no name for.
        map->setUserTrackingMode(3);
        map->setUserTrackingMode(-1);
        QCOMPARE(map->userTrackingMode(), int(MKMapView::TrackingFollow));
        map->setMapType(MKMapView::Satellite);
        QCOMPARE(map->mapType(), 1);
        map->setMapType(7);
        QCOMPARE(map->mapType(), 7);
    }

    void asksForEachRendererOnce()
    {
        // Gets its overlay before it has a delegate, so the request for the renderer has to wait
        // until setDelegate.
        MKMapView early;
        early.addOverlay(makeLine({{41.0, 29.0}, {41.1, 29.1}}));
        early.setDelegate(&delegate);
        QCOMPARE(delegate.rendererRequests, 1);
        early.addOverlay(makeLine({{41.1, 29.1}, {41.2, 29.2}}));
        // Setting the same delegate again must not ask anew for renderers that exist: the count
        // stays at 2.
        early.setDelegate(&delegate);
        QCOMPARE(delegate.rendererRequests, 2);

        const QList<MKOverlay *> overlays = early.overlays();
        QCOMPARE(early.renderers().size(), 2);
        QCOMPARE(early.rendererForOverlay(overlays.at(1))->overlay(), overlays.at(1));
        early.removeOverlays(overlays);
        QVERIFY(early.overlays().isEmpty());
        QVERIFY(early.renderers().isEmpty());
    }

    void multiPolylineIsOneOverlayWithOneRenderer()
    {
        auto *track = new MKMultiPolyline(
            {makeLine({{41.0, 29.0}, {41.1, 29.1}}), makeLine({{41.2, 29.0}, {41.3, 29.1}})});
        map->addOverlay(track);
        QCOMPARE(delegate.rendererRequests, 1);
        auto *renderer = dynamic_cast<MKMultiPolylineRenderer *>(map->rendererForOverlay(track));
        QVERIFY(renderer);
        QCOMPARE(renderer->multiPolyline()->polylines().size(), 2);
        // The area of the whole is the union of its lines, so neither part is left out when the
        // overlay is framed or drawn.
        QCOMPARE(track->boundingMapRect(), MKMapRectUnion(track->polylines().at(0)->boundingMapRect(),
                                                          track->polylines().at(1)->boundingMapRect()));
    }

    void reusesAnnotationViewsByIdentifier()
    {
        auto *start = new MKPointAnnotation({41.0, 29.0}, QStringLiteral("Start"));
        map->addAnnotation(start);
        // A QPointer turns null when the view is deleted, so a view lost on removal would show up
        // below.
        QPointer<MKAnnotationView> view = map->viewForAnnotation(start);
        QVERIFY(view);
        QCOMPARE(view->annotation(), start);
        QCOMPARE(view->imageName(), QStringLiteral("ic_locMarker"));
        // A view that is still on the map must not be handed out for another annotation.
        QVERIFY(!map->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("Annotation")));

        map->removeAnnotation(start);
        auto *finish = new MKPointAnnotation({41.1, 29.1}, QStringLiteral("Finish"));
        map->addAnnotation(finish);
        // The same object comes back: removal put it aside under its identifier and the delegate
        // took it up again. The delegate is still asked once per annotation, hence two requests.
        QCOMPARE(map->viewForAnnotation(finish), view.data());
        QCOMPARE(view->annotation(), finish);
        QCOMPARE(delegate.viewRequests, 2);
        QVERIFY(!map->dequeueReusableAnnotationViewWithIdentifier(QStringLiteral("Other")));
    }

    void viewsWithoutIdentifierAreNotKept()
    {
        struct Plain : MapTestDelegate
        {
            // Returns a view without an identifier, so there is nothing to file it under for later
            // use.
            MKAnnotationView *viewForAnnotation(MKMapView *, MKAnnotation *annotation) override
            {
                return new MKAnnotationView(annotation, QString());
            }
        } plain;
        map->setDelegate(&plain);
        auto *pin = new MKPointAnnotation({41.0, 29.0}, QStringLiteral("Pin"));
        map->addAnnotation(pin);
        QPointer<MKAnnotationView> view = map->viewForAnnotation(pin);
        map->removeAnnotation(pin);
        // The view is gone as soon as removeAnnotation returns, without any turn of the event
        // loop.
        QVERIFY(view.isNull());
    }

    void userPositionGetsItsViewOnceWhenShown()
    {
        map->setShowsUserLocation(true);
        // Showing the position is not enough: until the first fix there is no place to put it, so
        // no view is requested and the annotations stay empty.
        QCOMPARE(delegate.viewRequests, 0);
        QVERIFY(map->annotations().isEmpty());

        map->setUserLocation(fixAt(kHome));
        map->setUserLocation(fixAt({41.01, 28.98}));
        // The second fix moves the existing annotation and does not ask for another view.
        QCOMPARE(delegate.viewRequests, 1);
        QCOMPARE(map->annotations(), QList<MKAnnotation *>{map->userLocation()});
        QCOMPARE(map->viewForAnnotation(map->userLocation())->annotation(), map->userLocation());
        QVERIFY(near(map->userLocation()->coordinate(), {41.01, 28.98}));

        map->setShowsUserLocation(false);
        QVERIFY(map->annotations().isEmpty());
    }

private:
    std::unique_ptr<MKMapView> map;
    MapTestDelegate delegate;
};

QTEST_MAIN(MapViewTest)
#include "test_map_view.moc"
