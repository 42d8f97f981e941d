#include "platform/location/CLLocation.h"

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
