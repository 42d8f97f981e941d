/*
 * Checks the arithmetic that the map drawing rests on: projecting coordinates to map points and
 * back, joining rectangles, deriving a camera from an eye, turning and scaling the viewport, and
 * choosing tiles. Slots ending in _data fill a table, and the slot of the same name runs once per
 * row, fetching its columns by name. The tests share no state, so they can be reordered or run
 * singly.
 */
#include "platform/map/MKMapCamera.h"
#include "platform/map/MKMapRect.h"
#include "platform/map/MapViewport.h"
#include "platform/map/TileCoverage.h"

#include <QTest>

#include <cmath>

// QTest carries column values through the meta-type system, which has to know these two structs
// before addColumn and QFETCH name them. The macro must stay at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(CLLocationCoordinate2D)
Q_DECLARE_METATYPE(MKMapPoint)

namespace {
// Map points count from the north-west corner, so this is both the x of Greenwich and the y of the
// equator.
constexpr double kHalfWorld = kMKMapSizeWorld / 2;
}

class MapGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void mapsCoordinatesToKnownMapPoints_data()
    {
        QTest::addColumn<CLLocationCoordinate2D>("coordinate");
        QTest::addColumn<MKMapPoint>("expected");
        QTest::newRow("null island is the middle") << CLLocationCoordinate2D{0, 0}
                                                   << MKMapPoint{kHalfWorld, kHalfWorld};
        QTest::newRow("north-west corner") << CLLocationCoordinate2D{kMKMaximumMercatorLatitude, -180}
                                           << MKMapPoint{0, 0};
        QTest::newRow("south-east corner") << CLLocationCoordinate2D{-kMKMaximumMercatorLatitude, 180}
                                           << MKMapPoint{kMKMapSizeWorld, kMKMapSizeWorld};
        // Without clamping, y would be negative here. Longitude 90 lies (90 + 180) / 360 = 0.75 of
        // the way across the world, which is 1.5 half worlds.
        QTest::newRow("beyond the Mercator edge clamps") << CLLocationCoordinate2D{89.9, 90}
                                                         << MKMapPoint{kHalfWorld * 1.5, 0};
        QTest::newRow("a quarter of the world east") << CLLocationCoordinate2D{0, 90}
                                                     << MKMapPoint{kHalfWorld * 1.5, kHalfWorld};
    }
    void mapsCoordinatesToKnownMapPoints()
    {
        QFETCH(CLLocationCoordinate2D, coordinate);
        QFETCH(MKMapPoint, expected);
        const MKMapPoint point = MKMapPointForCoordinate(coordinate);
        QVERIFY2(std::abs(point.x - expected.x) < 1e-3 && std::abs(point.y - expected.y) < 1e-3,
                 qPrintable(QStringLiteral("(%1, %2)").arg(point.x, 0, 'f', 4).arg(point.y, 0, 'f', 4)));
    }

    // The slippy-map tile numbers every XYZ tile server uses for these places.
    void landsInTheTilesServersUse_data()
    {
        QTest::addColumn<CLLocationCoordinate2D>("coordinate");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("tileX");
        QTest::addColumn<int>("tileY");
        // For example, x = (180 - 0.1278) / 360 * 1024 = 511.6, cut down to 511.
        QTest::newRow("London at 10") << CLLocationCoordinate2D{51.5074, -0.1278} << 10 << 511 << 340;
        QTest::newRow("Sydney at 12") << CLLocationCoordinate2D{-33.8688, 151.2093} << 12 << 3768 << 2457;
        QTest::newRow("Rio at 8") << CLLocationCoordinate2D{-22.9068, -43.1729} << 8 << 97 << 144;
    }
    void landsInTheTilesServersUse()
    {
        QFETCH(CLLocationCoordinate2D, coordinate);
        QFETCH(int, zoom);
        QFETCH(int, tileX);
        QFETCH(int, tileY);
        const MKMapPoint point = MKMapPointForCoordinate(coordinate);
        // A rectangle without size at the place itself turns the covering query into a lookup of
        // the one tile that holds it, so empty rectangles must still yield a tile.
        const MKMapRect rect{point, {0, 0}};
        const QList<TileKey> tiles = TileCoverage::tilesCovering(rect, zoom, QStringLiteral("layer"), point);
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first().x, tileX);
        QCOMPARE(tiles.first().y, tileY);
    }

    void roundTripsCoordinates()
    {
        // The last two pairs sit just inside the date line and the Mercator limit. A latitude past
        // that limit would be clamped and could not come back.
        const CLLocationCoordinate2D coordinates[] = {
            {0, 0}, {41.0082, 28.9784}, {-33.8688, 151.2093}, {64.1466, -21.9426}, {-85, -179.999}, {85, 179.999}};
        for (const CLLocationCoordinate2D &coordinate : coordinates) {
            const CLLocationCoordinate2D back = MKCoordinateForMapPoint(MKMapPointForCoordinate(coordinate));
            QVERIFY(std::abs(back.latitude - coordinate.latitude) < 1e-9);
            QVERIFY(std::abs(back.longitude - coordinate.longitude) < 1e-9);
        }
    }

    void mapPointsPerMeterGrowTowardsThePoles()
    {
        // The world's width in map points divided by its width in metres at the equator gives the
        // density there. Mercator stretches by 1 / cos(latitude), and cos 60° = 0.5 doubles it.
        QVERIFY(std::abs(MKMapPointsPerMeterAtLatitude(0) - kMKMapSizeWorld / 40075016.686) < 1e-6);
        QVERIFY(std::abs(MKMapPointsPerMeterAtLatitude(60) - 2 * MKMapPointsPerMeterAtLatitude(0)) < 1e-6);
    }

    void unionStartsFromTheNullRectangle()
    {
        QVERIFY(MKMapRectIsNull(MKMapRectNull));
        // A rectangle without size is still not null: it has a position, which a union must keep.
        const MKMapRect a = MKMapRectMake(10, 20, 0, 0);
        QCOMPARE(MKMapRectUnion(MKMapRectNull, a), a);
        QCOMPARE(MKMapRectUnion(a, MKMapRectNull), a);
        // The second rectangle spans x -5 to 0 and y 40 to 50. Joined with the point (10, 20) that
        // makes x -5 to 10 and y 20 to 50, hence 15 by 30.
        QCOMPARE(MKMapRectUnion(a, MKMapRectMake(-5, 40, 5, 10)), MKMapRectMake(-5, 20, 15, 30));
        QVERIFY(!MKMapRectContainsPoint(MKMapRectNull, {0, 0}));
        QVERIFY(!MKMapRectIntersectsRect(MKMapRectNull, a));
    }

    // Heading from the eye towards the centre; tilt from the ground distance against the altitude.
    void looksAtTheCenterFromTheEye_data()
    {
        QTest::addColumn<CLLocationCoordinate2D>("eye");
        QTest::addColumn<double>("heading");
        // The check compares headings without wrapping at 360, so a result just below 360 would
        // fail this row.
        QTest::newRow("eye south of the centre") << CLLocationCoordinate2D{40.99, 29.0} << 0.0;
        QTest::newRow("eye west of the centre") << CLLocationCoordinate2D{41.0, 28.99} << 90.0;
        QTest::newRow("eye north of the centre") << CLLocationCoordinate2D{41.01, 29.0} << 180.0;
        QTest::newRow("eye east of the centre") << CLLocationCoordinate2D{41.0, 29.01} << 270.0;
    }
    void looksAtTheCenterFromTheEye()
    {
        QFETCH(CLLocationCoordinate2D, eye);
        QFETCH(double, heading);
        const CLLocationCoordinate2D center{41.0, 29.0};
        const MKMapCamera camera = MKMapCamera::cameraLookingAtCenterCoordinate(center, eye, 2000);
        QCOMPARE(camera.centerCoordinate, center);
        QVERIFY2(std::abs(camera.heading - heading) < 0.01, qPrintable(QString::number(camera.heading)));
        // About 1.1 km (north-south) or 0.84 km (east-west at 41°) away, seen from 2 km up.
        const double ground = std::tan(camera.pitch * M_PI / 180) * 2000;
        // The pitch is turned back into ground distance: 1.11 km seen from 2 km up is a tilt of
        // about 29°, and 0.84 km about 23°.
        QVERIFY(ground > 800 && ground < 1120);
        // The camera keeps the slant distance from eye to centre, not the altitude: about 2288 m
        // for the north and south rows.
        QVERIFY(std::abs(camera.centerCoordinateDistance - std::hypot(ground, 2000.0)) < 0.01);
    }

    void eyeAboveTheCenterLooksStraightDownFacingNorth()
    {
        const CLLocationCoordinate2D center{41.0, 29.0};
        // With the eye over the centre there is no direction to derive a heading from, so north is
        // the agreed answer. QCOMPARE's tolerance is relative, so against 0.0 it accepts nothing
        // but zero.
        const MKMapCamera camera = MKMapCamera::cameraLookingAtCenterCoordinate(center, center, 2000);
        QCOMPARE(camera.heading, 0.0);
        QCOMPARE(camera.pitch, 0.0);
        QCOMPARE(camera.centerCoordinateDistance, 2000.0);
    }

    // Whatever lies in the heading's direction is drawn above the centre.
    void turnsTheMapSoTheHeadingPointsUp_data()
    {
        QTest::addColumn<double>("heading");
        QTest::addColumn<CLLocationCoordinate2D>("ahead");
        QTest::newRow("north up") << 0.0 << CLLocationCoordinate2D{41.001, 29.0};
        QTest::newRow("east up") << 90.0 << CLLocationCoordinate2D{41.0, 29.001};
        // A degree of longitude at 41° is shorter by cos 41° = 0.755, so 0.001 / 0.755 = 0.001325
        // degrees west matches 0.001 south on the ground and the direction is exactly 225°.
        QTest::newRow("south-west up") << 225.0 << CLLocationCoordinate2D{40.999, 28.998675};
    }
    void turnsTheMapSoTheHeadingPointsUp()
    {
        QFETCH(double, heading);
        QFETCH(CLLocationCoordinate2D, ahead);
        MKMapCamera camera;
        camera.centerCoordinate = {41.0, 29.0};
        camera.heading = heading;
        camera.centerCoordinateDistance = 1000;
        const MapViewport viewport(camera, QSizeF(300, 500));
        const QPointF drawn = viewport.pointForMapPoint(MKMapPointForCoordinate(ahead));
        // The middle of the 300 by 500 view is (150, 250): the place ahead must be on the vertical
        // axis, at least 10 points higher.
        QVERIFY2(std::abs(drawn.x() - 150) < 2 && drawn.y() < 240,
                 qPrintable(QStringLiteral("%1,%2").arg(drawn.x()).arg(drawn.y())));

        const QPointF corner(12.5, 470.25);
        const QPointF back = viewport.pointForMapPoint(viewport.mapPointForPoint(corner));
        QVERIFY(QLineF(back, corner).length() < 1e-6);
        // A map rectangle cannot be turned, so for a rotated view it has to enclose all of the
        // view's corners.
        QVERIFY(MKMapRectContainsPoint(viewport.visibleMapRect(), viewport.mapPointForPoint(corner)));
    }

    void scaleAndDistanceAreInverse()
    {
        const double scale = MapViewport::scaleForDistance(1500, 41, 640);
        QVERIFY(std::abs(MapViewport::distanceForScale(scale, 41, 640) - 1500) < 1e-6);
        // Twice as far shows twice as much ground.
        QVERIFY(std::abs(MapViewport::scaleForDistance(3000, 41, 640) - scale / 2) < 1e-12);
    }

    void picksTheTileLevelClosestToTheScale()
    {
        // At level z a tile spans 2^(28 - z) map points; at its own scale it is 256 points wide.
        QCOMPARE(TileCoverage::zoomLevel(256 / TileCoverage::tileSpan(15), 19), 15);
        // Counted in doublings, 1.3 is 0.38 of a level and 1.6 is 0.68, so the first stays at 15
        // and the second moves to 16, whose tiles are then drawn 205 points wide instead of 410.
        QCOMPARE(TileCoverage::zoomLevel(1.3 * 256 / TileCoverage::tileSpan(15), 19), 15);
        QCOMPARE(TileCoverage::zoomLevel(1.6 * 256 / TileCoverage::tileSpan(15), 19), 16);
        // Scale 1 would suit level 20, where a tile spans 256 map points, and 1e-9 a level near
        // -10. Both are held within 0 and the given maximum.
        QCOMPARE(TileCoverage::zoomLevel(1.0, 19), 19);
        QCOMPARE(TileCoverage::zoomLevel(1e-9, 19), 0);
    }
};

QTEST_GUILESS_MAIN(MapGeometryTest)
#include "test_map_geometry.moc"
