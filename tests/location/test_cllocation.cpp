#include "platform/location/CLLocation.h"

#include <GeographicLib/Geodesic.hpp>
#include <QTest>

class CLLocationTest : public QObject
{
    Q_OBJECT

private slots:
    // Distances on the WGS84 ellipsoid: a sphere of any radius gets the first two rows wrong by
    // hundreds of metres in opposite directions.
    void measuresGeodesicDistance_data()
    {
        QTest::addColumn<CLLocationCoordinate2D>("from");
        QTest::addColumn<CLLocationCoordinate2D>("to");
        QTest::addColumn<double>("metres");
        QTest::newRow("one degree along the equator") << CLLocationCoordinate2D{0, 0} << CLLocationCoordinate2D{0, 1}
                                                      << 111319.491;
        QTest::newRow("one degree north from the equator") << CLLocationCoordinate2D{0, 0} << CLLocationCoordinate2D{1, 0}
                                                           << 110574.389;
        QTest::newRow("pole to pole") << CLLocationCoordinate2D{90, 0} << CLLocationCoordinate2D{-90, 0} << 20003931.459;
        QTest::newRow("same place") << CLLocationCoordinate2D{48.1, 11.5} << CLLocationCoordinate2D{48.1, 11.5} << 0.0;
    }
    void measuresGeodesicDistance()
    {
        QFETCH(CLLocationCoordinate2D, from);
        QFETCH(CLLocationCoordinate2D, to);
        QFETCH(double, metres);
        const CLLocation a(from.latitude, from.longitude);
        const CLLocation b(to.latitude, to.longitude);
        QVERIFY(std::abs(a.distanceFromLocation(b) - metres) < 0.001);
        QCOMPARE(a.distanceFromLocation(b), b.distanceFromLocation(a));
    }

    // Short steps take a cheaper formula than the full geodesic solution; at every latitude,
    // heading and length, and across the antimeridian and near the poles, they must still agree
    // with it far below anything shown (a route's length sums hundreds of thousands of steps).
    void shortStepsAgreeWithTheGeodesic()
    {
        const GeographicLib::Geodesic &geodesic = GeographicLib::Geodesic::WGS84();
        for (double latitude : {0.0, 41.0, -60.0, 84.99, 89.99}) {
            for (double longitude : {29.0, 179.9999}) {
                for (double azimuth : {0.0, 45.0, 90.0, 135.0, -100.0}) {
                    for (double length : {0.5, 14.999, 49.9, 50.1, 400.0}) {
                        double toLatitude = 0, toLongitude = 0;
                        geodesic.Direct(latitude, longitude, azimuth, length, toLatitude, toLongitude);
                        double exact = 0;
                        geodesic.Inverse(latitude, longitude, toLatitude, toLongitude, exact);
                        const double measured = CLLocation(latitude, longitude)
                                                    .distanceFromLocation(CLLocation(toLatitude, toLongitude));
                        QVERIFY2(std::abs(measured - exact) < 1e-7,
                                 qPrintable(QStringLiteral("%1 m from %2,%3 heading %4: %5 instead of %6")
                                                .arg(length).arg(latitude).arg(longitude).arg(azimuth)
                                                .arg(measured, 0, 'g', 17).arg(exact, 0, 'g', 17)));
                    }
                }
            }
        }
    }

    void bareLocationHasNoSpeedOrCourse()
    {
        const CLLocation location(48.1, 11.5);
        QCOMPARE(location.speed(), -1.0);
        QCOMPARE(location.course(), -1.0);
        QVERIFY(location.timestamp().isValid());
    }
};

QTEST_GUILESS_MAIN(CLLocationTest)
#include "test_cllocation.moc"
