/*
 * Opens the route detail screen on hand-built routes and checks what it displays: figures,
 * markers, track, sharing and alerts. Routes are nested maps handed to the screen as a snapshot;
 * the fixture shows the screen and waits until its loading is over, and shown() then collects
 * labels and map contents for comparison. Some tests swap in another source for the snapshot or go
 * through the database, to check how points are read. One launched app serves the whole run, so
 * the screens are popped back to the map after each test.
 */
#include "RouteArchiveFixture.h"
#include "routes/RouteDetailBuilder.h"
#include "routes/SpeedProfileView.h"
#include "screenkit/RoutePoints.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/MKAnnotationView.h"
#include "platform/map/MKMultiPolyline.h"
#include "platform/map/MKMultiPolylineRenderer.h"
#include "platform/map/MKPolyline.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"

#include <QThread>
#include <functional>
#include <mutex>
#include <numeric>

namespace {
// Order is a QVariant so that a record can hold an int or, as one row below does, a double. `xy`
// is written longitude first, then latitude.
QVariantMap point(const QVariant &order, const QString &speed, const QString &time, const QString &xy,
                  const QString &unit = QStringLiteral("km/h"))
{
    return {{"Order", order}, {"Speed", speed}, {"Time", time}, {"XY", xy}, {"UnitLabel", unit}};
}

// `count` points under keys in the order of their index, the Order of each given by `orderAt`: a
// few metres to tens of metres apart, mostly heading east, every ninth without a position, with
// speeds and times of their own.
QVariantMap longRoute(int count, const std::function<int(int)> &orderAt)
{
    const QDateTime start(QDate(2024, 6, 14), QTime(8, 0));
    QVariantMap route;
    for (int i = 0; i < count; ++i) {
        // Indexes 4, 13, 22 and so on get no position. The i % 3 term turns every third step back
        // west: indexes 1, 2 and 3 lie at 29.0003, 29.0006 and 29.0003.
        const QString xy = i % 9 == 4 ? QStringLiteral("nowhere")
                                      : QStringLiteral("%1,41.0").arg(29 + i * 1e-4 + i % 3 * 2e-4, 0, 'f', 6);
        // The padding to five digits makes the map's text order equal the index order. Times are
        // written to the minute, so six points in a row share one text.
        route.insert(
            QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
            point(orderAt(i), QString::number(i * 37 % 130), start.addSecs(i * 10).toString("dd.MM.yyyy HH:mm"), xy));
    }
    return route;
}

// Stands in for the database file behind a deferred route: gives one answer and notes the
// threads it was asked on.
class ThreadNotingSource final : public SnapshotSource
{
public:
    explicit ThreadNotingSource(Loaded answer) : m_answer(std::move(answer)) {}

    Loaded load(const DatabasePath &) const override
    {
        // The load may run on another thread than the test that later calls threads(), so both
        // take the lock.
        std::lock_guard lock(m_mutex);
        m_threads << QThread::currentThread();
        return m_answer;
    }

    QList<QThread *> threads() const
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    Loaded m_answer;
    // load() is const in the interface, so the lock and the noted threads have to be mutable.
    mutable std::mutex m_mutex;
    mutable QList<QThread *> m_threads;
};

// The route as the list hands it over: a child of a read whose values are still in the source.
DataSnapshot deferredRoute(std::shared_ptr<const SnapshotSource> source)
{
    // One key is listed, so the first child is the route itself. ThreadNotingSource gives its
    // answer whatever the path.
    const DataSnapshot routes = DataSnapshot::withChildrenOnDemand(DatabasePath({QStringLiteral("install-1"), DatabaseNames::RouteList}),
                                                                   {"1718352000-Trip"}, std::move(source));
    return routes.children().constFirst();
}

// What a screen displays, copied into plain values, so that two screens can be compared after the
// first has been popped.
struct Shown
{
    QStringList speeds; // min, avg, max
    QString unit, distance, time;
    QStringList markers;
    // One entry for each polyline of the track: the number of its points.
    QList<qsizetype> segments;
};

Shown shown(RouteDetailViewController *detail)
{
    // The unit comes from the label of the lowest speed alone;
    // recordedUnitIsKeptWhateverTheSetting() checks all three labels.
    Shown result{{detail->minSpeedLabel->text(), detail->avgSpeedLabel->text(), detail->maxSpeedLabel->text()},
                 detail->minSpeedUnitLabel->text(), detail->totalDistanceLabel->text(), detail->totalTimeLabel->text(),
                 {}, {}};
    for (MKAnnotation *annotation : detail->mapView->annotations())
        result.markers << annotation->title();
    for (MKOverlay *overlay : detail->mapView->overlays()) {
        // Overlays of other kinds are passed over here, so tests that expect an empty map ask the
        // map view itself.
        if (auto *track = dynamic_cast<MKMultiPolyline *>(overlay)) {
            for (MKPolyline *segment : track->polylines())
                result.segments << segment->pointCount();
        }
    }
    return result;
}
}

class RouteDetailTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests; if the launch fails, QtTest runs none of them.
    void initTestCase() { QVERIFY(m_app.launch()); }
    // Runs after every test function and every data row, failed ones included, so a screen left
    // open does not reach the next.
    void cleanup() { m_app.popToMap(); }
    void pointsInAnyOrderAreSortedBeforeAnythingIsShown();
    void recordedUnitIsKeptWhateverTheSetting();
    void routesWithoutATrack_data();
    void routesWithoutATrack();
    void unreadableTimeLeavesOnlyTheTimeFigure();
    void oddRoutesShowNoNonsenseFigure_data();
    void oddRoutesShowNoNonsenseFigure();
    void markersAndTrackAreDrawnAsSpecified();
    void shareOffersThePicture();
    void pointsAreLoadedOffTheMainThread();
    void storedRecordsReadAsTheirWholeValues_data();
    void storedRecordsReadAsTheirWholeValues();
    void failedLoadSaysTheRoutesCouldNotBeRead();
    void longRouteIsThinnedWithExactFigures_data();
    void longRouteIsThinnedWithExactFigures();
    void longRouteOutOfOrderNamesTheLimit();

private:
    // Shows a detail for `route`, or for a null value when there is none. Returns nullptr if its
    // loading does not end in time, so callers check the result before using it.
    RouteDetailViewController *openDetail(const std::optional<QVariantMap> &route,
                                          qsizetype pointsHeldWhole = RouteDetailContent::DefaultWholePoints)
    {
        RouteDetailViewController *detail =
            RouteDetailBuilder::make(DataSnapshot(QStringLiteral("1718352000-Trip"), route ? QVariant(*route) : QVariant()));
        // Has to be set before show(), which loads the view and waits until the route has been
        // read.
        detail->pointsHeldWhole = pointsHeldWhole;
        return m_app.show(detail) ? detail : nullptr;
    }

    // Shared by all tests. Only the screens are cleared between them: settings and stored routes
    // carry over, so a test that depends on one has to set it first.
    RouteArchiveFixture m_app;
};

void RouteDetailTest::pointsInAnyOrderAreSortedBeforeAnythingIsShown()
{
    // Keys put the points out of order; the last Order is timed over midnight from the first.
    RouteDetailViewController *detail = openDetail(QVariantMap{
        {"a", point(3, "31", "15.06.2024 01:05", "29.0,41.0")},
        {"b", point(1, "0", "14.06.2024 23:50", "29.0,41.01")},
        {"c", point(2, "12", "15.06.2024 00:30", "29.0,41.005")},
    });
    QVERIFY(detail);
    const Shown figures = shown(detail);
    // The mean of 0, 12 and 31 is 14.33, shown as 14.
    QCOMPARE(figures.speeds, QStringList({"0", "14", "31"}));
    // From 23:50 to 01:05 on the next day.
    QCOMPARE(figures.time, QStringLiteral("01:15"));
    // 0.01 degrees of latitude are about 1.11 km. Taken in key order, the path would double back
    // and measure about 1.67.
    QCOMPARE(figures.distance, QStringLiteral("1.11"));
    // Each pair of neighbours gets a line of its own, so three points make two lines of two.
    QCOMPARE(figures.segments, QList<qsizetype>({2, 2}));
    QCOMPARE(detail->drawLines.first().Order, 1);
    const QList<MKAnnotation *> markers = detail->mapView->annotations();
    QCOMPARE(markers.size(), 2);
    QCOMPARE(markers[0]->title(), QStringLiteral("Start"));
    QCOMPARE(markers[0]->coordinate().latitude, 41.01);
    QCOMPARE(markers[1]->title(), QStringLiteral("Finish"));
    QCOMPARE(markers[1]->coordinate().latitude, 41.0);
}

void RouteDetailTest::recordedUnitIsKeptWhateverTheSetting()
{
    // The setting differs from the recorded mph on purpose: a screen that took its unit from the
    // setting, or converted the speeds to it, would fail below.
    UserDefaults::standard().setString(DefaultsKeys::SpeedUnit, QStringLiteral("km/h"));
    RouteDetailViewController *detail = openDetail(QVariantMap{
        {"a", point(1, "20", "14.06.2024 08:00", "29.0,41.0", "mph")},
        {"b", point(2, "40", "15.06.2024 10:05", "29.0,41.0", "mph")},
    });
    QVERIFY(detail);
    for (UILabel *label : {detail->minSpeedUnitLabel, detail->avgSpeedUnitLabel, detail->maxSpeedUnitLabel})
        QCOMPARE(label->text(), QStringLiteral("mph"));
    QCOMPARE(shown(detail).speeds, QStringList({"20", "30", "40"}));
    // One day, two hours and five minutes: the hours run on past 24 instead of starting again.
    QCOMPARE(shown(detail).time, QStringLiteral("26:05"));
    QCOMPARE(shown(detail).distance, QStringLiteral("0.00"));
}

void RouteDetailTest::routesWithoutATrack_data()
{
    QTest::addColumn<std::optional<QVariantMap>>("route");
    QTest::addColumn<QStringList>("speeds");
    QTest::addColumn<QString>("time");
    const QStringList layout{"0", "0", "0"};
    QTest::newRow("no route") << std::optional<QVariantMap>() << layout << "00:00";
    // The point has a speed and a readable position, yet a single point is expected to give
    // neither figures nor a marker.
    QTest::newRow("one point") << std::optional<QVariantMap>(QVariantMap{{"a", point(1, "50", "14.06.2024 08:00", "29,41")}})
                               << layout << "00:00";
    // The first text has no comma and the second no numbers. Speeds and times count all the same:
    // the mean of 10 and 20 is 15, and 08:00 to 08:40 gives 00:40.
    QTest::newRow("no position reads")
        << std::optional<QVariantMap>(QVariantMap{{"a", point(1, "10", "14.06.2024 08:00", "29")},
                                                  {"b", point(2, "20", "14.06.2024 08:40", "east,north")}})
        << QStringList{"10", "15", "20"} << "00:40";
    // One record has nothing but an Order and the other is no map at all, so neither may count as
    // a point.
    QTest::newRow("only malformed points")
        << std::optional<QVariantMap>(QVariantMap{{"a", QVariantMap{{"Order", 1}}}, {"b", QStringLiteral("x")}})
        << layout << "00:00";
}

void RouteDetailTest::routesWithoutATrack()
{
    QFETCH(std::optional<QVariantMap>, route);
    QFETCH(QStringList, speeds);
    QFETCH(QString, time);
    RouteDetailViewController *detail = openDetail(route);
    QVERIFY(detail);
    const Shown figures = shown(detail);
    QCOMPARE(figures.speeds, speeds);
    QCOMPARE(figures.time, time);
    QCOMPARE(figures.distance, QStringLiteral("0.00"));
    QCOMPARE(figures.unit, QStringLiteral("km/h"));
    QVERIFY(figures.markers.isEmpty());
    QVERIFY(detail->mapView->overlays().isEmpty());
}

void RouteDetailTest::unreadableTimeLeavesOnlyTheTimeFigure()
{
    RouteDetailViewController *detail = openDetail(QVariantMap{
        {"a", point(1, "10", "yesterday", "29.0,41.0")},
        {"b", point(2, "30", "14.06.2024 08:40", "29.0,41.001")},
    });
    QVERIFY(detail);
    const Shown figures = shown(detail);
    // One end of the span cannot be read, so there is no duration to show; the point still counts
    // for speed, distance and markers.
    QCOMPARE(figures.time, QStringLiteral("00:00"));
    QCOMPARE(figures.speeds, QStringList({"10", "20", "30"}));
    QCOMPARE(figures.markers, QStringList({"Start", "Finish"}));
    // 0.001 degrees of latitude are about 111 m.
    QCOMPARE(figures.distance, QStringLiteral("0.11"));
}

// Damaged archives: positions that read as numbers but are no place on the globe are left out
// like unreadable ones, and a last point timed before the first took no time. No figure shows
// "nan", "inf" or a negative time, and markers and camera stay on the globe.
void RouteDetailTest::oddRoutesShowNoNonsenseFigure_data()
{
    QTest::addColumn<QStringList>("xys");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("markers");
    const QString morning = QStringLiteral("14.06.2024 08:00");
    const QString later = QStringLiteral("14.06.2024 08:40");
    QTest::newRow("nan and inf") << QStringList{"29.0,41.0", "nan,41.0", "29.0,inf", "29.0,41.001"}
                                 << QStringList{morning, morning, later, later} << "0.11" << "00:40" << 2;
    // -90.5 and 181 lie just outside the valid ranges, 1e308 far outside but still finite. The
    // first record has no usable position, so the start marker has to come from the second.
    QTest::newRow("off the globe") << QStringList{"1e308,41.0", "29.0,41.0", "29.0,-90.5", "181,0", "29.0,41.001"}
                                   << QStringList{morning, morning, later, later, later} << "0.11" << "00:40" << 2;
    // Without any position there is no distance and no marker, but the times still give 40
    // minutes.
    QTest::newRow("only positions off the globe") << QStringList{"-1e308,1e308", "nan,nan"}
                                                  << QStringList{morning, later} << "0.00" << "00:40" << 0;
    // A step back of almost ten thousand years: the time stops at zero, while distance and markers
    // do not depend on it.
    QTest::newRow("last time before the first")
        << QStringList{"29.0,41.0", "29.0,41.001"} << QStringList{"31.12.9999 23:59", "01.01.0001 00:00"} << "0.11"
        << "00:00" << 2;
}

void RouteDetailTest::oddRoutesShowNoNonsenseFigure()
{
    QFETCH(QStringList, xys);
    QFETCH(QStringList, times);
    QFETCH(QString, distance);
    QFETCH(QString, time);
    QFETCH(int, markers);
    QVariantMap route;
    // Order follows the index, and with at most five points the single-digit keys sort the same
    // way.
    for (qsizetype i = 0; i < xys.size(); ++i)
        route.insert(QString::number(i), point(int(i + 1), "10", times[i], xys[i]));
    RouteDetailViewController *detail = openDetail(route);
    QVERIFY(detail);
    const Shown figures = shown(detail);
    QCOMPARE(figures.distance, distance);
    QCOMPARE(figures.time, time);
    QCOMPARE(figures.speeds, QStringList({"10", "10", "10"}));
    QCOMPARE(figures.markers.size(), markers);
    for (MKAnnotation *annotation : detail->mapView->annotations()) {
        // A NaN fails these checks as well, because comparing it with a number gives false.
        QVERIFY(std::abs(annotation->coordinate().latitude) <= 90);
        QVERIFY(std::abs(annotation->coordinate().longitude) <= 180);
    }
    const CLLocationCoordinate2D center = detail->mapView->centerCoordinate();
    QVERIFY2(std::abs(center.latitude) <= 90 && std::abs(center.longitude) <= 180,
             qPrintable(QStringLiteral("%1,%2").arg(center.longitude).arg(center.latitude)));
    // The row without a usable position gets here too, so the camera distance has to be finite
    // even with no track to fit.
    QVERIFY(std::isfinite(detail->mapView->camera().centerCoordinateDistance));
}

void RouteDetailTest::markersAndTrackAreDrawnAsSpecified()
{
    RouteDetailViewController *detail = openDetail(QVariantMap{
        {"a", point(1, "10", "14.06.2024 08:00", "29.0,41.0")},
        {"b", point(2, "30", "14.06.2024 08:40", "29.0,41.001")},
    });
    QVERIFY(detail);
    QStringList images;
    for (MKAnnotation *annotation : detail->mapView->annotations()) {
        MKAnnotationView *view = detail->mapView->viewForAnnotation(annotation);
        QVERIFY(view);
        QVERIFY(!view->canShowCallout());
        images << view->imageName();
    }
    // The start marker comes first among the annotations, so the order of the images tells the two
    // apart.
    QCOMPARE(images, QStringList({"ic_newStart", "ic_newStop"}));
    // The whole track is a single overlay, however many lines it holds.
    QCOMPARE(detail->mapView->overlays().size(), 1);
    auto *renderer = dynamic_cast<MKMultiPolylineRenderer *>(detail->mapView->rendererForOverlay(detail->mapView->overlays().first()));
    QVERIFY(renderer);
    QCOMPARE(renderer->lineWidth(), 5.0);
    QCOMPARE(renderer->strokeColor().blue(), 255);
    // alphaF() returns a float, and QCOMPARE wants both sides of the same type, hence the float
    // literal.
    QCOMPARE(renderer->strokeColor().alphaF(), 0.8f);
}

void RouteDetailTest::shareOffersThePicture()
{
    // Sharing needs no track: the picture is offered for an empty route as well.
    RouteDetailViewController *detail = openDetail(std::nullopt);
    QVERIFY(detail);
    detail->shareButton->touchUpInside();
    auto *sheet = qobject_cast<UIActivityViewController *>(detail->presentedViewController());
    QVERIFY(sheet);
    QVERIFY(sheet->activities().contains(QStringLiteral("Save Image")));
    QVERIFY(sheet->activities().contains(QStringLiteral("Copy")));
    // The sheet is dismissed before the back button is pressed, which then has to leave the map
    // alone on the stack.
    detail->dismissViewControllerAnimated(false);
    detail->backButton->touchUpInside();
    QCOMPARE(m_app.navigation->viewControllers().size(), 1);
}

void RouteDetailTest::pointsAreLoadedOffTheMainThread()
{
    const QVariantMap route{
        {"a", point(1, "10", "14.06.2024 08:00", "29.0,41.0", "mph")},
        {"b", point(2, "30", "14.06.2024 08:40", "29.0,41.001", "mph")},
    };
    auto source = std::make_shared<ThreadNotingSource>(SnapshotSource::Loaded{route, std::nullopt});
    RouteDetailViewController *detail = RouteDetailBuilder::make(deferredRoute(source));
    QVERIFY(m_app.show(detail));
    QCOMPARE(shown(detail).speeds, QStringList({"10", "20", "30"}));
    QCOMPARE(shown(detail).unit, QStringLiteral("mph"));
    // The whole route takes one load, not one for each point or figure.
    QCOMPARE(source->threads().size(), 1);
    // The test runs on the application's thread, so any other thread here means the load did not
    // hold up the main queue.
    QVERIFY(source->threads().constFirst() != QCoreApplication::instance()->thread());
}

void RouteDetailTest::storedRecordsReadAsTheirWholeValues_data()
{
    QTest::addColumn<QVariant>("odd");
    const QString time = QStringLiteral("14.06.2024 08:15");
    // The nested variants start as good records and get a map in place of one plain field, which
    // the database then stores as keys below that field.
    QVariantMap nestedOrder = point(2, "5", time, "29.0,41.0");
    nestedOrder.insert(QStringLiteral("Order"), QVariantMap{{"n", 2}});
    QVariantMap nestedSpeed = point(2, "5", time, "29.0,41.0");
    nestedSpeed.insert(QStringLiteral("Speed"), QVariantMap{{"n", "5"}});
    QVariantMap nestedUnit = point(2, "5", time, "29.0,41.0");
    nestedUnit.insert(QStringLiteral("UnitLabel"), QVariantMap{{"n", "mph"}});
    // Order is a double and the unit is in capitals here. The Order inside Note belongs to Note
    // and must not be taken for the record's own.
    QVariantMap extraFields = point(2.0, "5", time, "29.0,41.0", QStringLiteral("KM/H"));
    extraFields.insert(QStringLiteral("Note"), QVariantMap{{"Order", 9}});
    QTest::newRow("Order with keys below") << QVariant(nestedOrder);
    QTest::newRow("Speed with keys below") << QVariant(nestedSpeed);
    QTest::newRow("UnitLabel with keys below") << QVariant(nestedUnit);
    QTest::newRow("XY as a list") << QVariant(QVariantMap{{"Order", 2}, {"Speed", "5"}, {"Time", time}, {"XY", QVariantList{29.0, 41.0}}});
    QTest::newRow("Time as a number") << QVariant(QVariantMap{{"Order", 2}, {"Time", 815}, {"XY", "29.0,41.0"}});
    QTest::newRow("record is text") << QVariant(QStringLiteral("29.0,41.0"));
    QTest::newRow("fields beyond the five") << QVariant(extraFields);
    QTest::newRow("no UnitLabel") << QVariant(QVariantMap{{"Order", 2}, {"Speed", "5"}, {"Time", time}, {"XY", "29.5,41.5"}});
}

// The detail reads a stored route leaf by leaf; an odd record first in key order (it also gives
// the route's unit) among good ones reads as the record's whole value reads.
void RouteDetailTest::storedRecordsReadAsTheirWholeValues()
{
    QFETCH(QVariant, odd);
    const QVariantMap route{{"-a", odd},
                            {"-b", point(1, "12", "14.06.2024 08:10", "29.0,41.01", "mph")},
                            {"-c", point(3, "20", "14.06.2024 08:20", "29.0,41.02", "mph")}};
    // Replaces the whole tree, so no row sees the records of the one before.
    QVERIFY(m_app.storeRoutes(QVariantMap{{"1718352000-Trip", route}}));
    std::optional<DataSnapshot> stored;
    RouteArchiveFixture::routes().observeSingleEventWithChildrenOnDemand(
        [&](const DataSnapshot &routes) { stored = routes.childSnapshot(QStringLiteral("1718352000-Trip")); },
        [](const DatabaseError &error) { QFAIL(qPrintable(error.message)); });
    // QFAIL in the error callback leaves only that callback. `stored` is then still empty, and
    // this check ends the test.
    QVERIFY(runMainQueueUntil([&] { return stored.has_value(); }));

    // Flattens a read into texts, the unit first and then one entry for each point, so that a
    // single comparison covers every field as well as the number and order of points.
    const auto described = [](const RoutePoints::RouteRead &read) {
        QStringList points{read.unit};
        for (const DrawLine &point : read.points)
            points << QStringLiteral("%1 %2 %3 %4").arg(point.Order).arg(point.Speed).arg(point.Time,
                point.position ? QStringLiteral("%1,%2").arg(point.position->longitude).arg(point.position->latitude)
                               : QStringLiteral("nowhere"));
        return points;
    };
    const RoutePoints::RouteRead streamed = RoutePoints::read(*stored);
    QVERIFY(!streamed.error);
    // The expected side reads the same map held in memory, so rows carry no expected values:
    // whatever the whole value gives, the stored route has to give too.
    QCOMPARE(described(streamed), described(RoutePoints::read(DataSnapshot(QString(), route))));
}

void RouteDetailTest::failedLoadSaysTheRoutesCouldNotBeRead()
{
    const DatabaseError error{DatabaseError::Kind::StorageFailure, QStringLiteral("disk I/O error")};
    // The null value comes with an error. Both this and a missing route leave the figures at zero,
    // so the alert is what tells a failed read from an empty route.
    auto source = std::make_shared<ThreadNotingSource>(SnapshotSource::Loaded{QVariant(), error});
    RouteDetailViewController *detail = RouteDetailBuilder::make(deferredRoute(source));
    QVERIFY(m_app.show(detail));
    auto *alert = qobject_cast<UIAlertController *>(detail->presentedViewController());
    QVERIFY(alert);
    QCOMPARE(alert->message(), localized(QStringLiteral("Your routes could not be read.")) + "\ndisk I/O error");
    QCOMPARE(shown(detail).speeds, QStringList({"0", "0", "0"}));
    QVERIFY(detail->mapView->overlays().isEmpty());
    // The alert is taken down here because cleanup() only pops screens from the navigation stack.
    detail->dismissViewControllerAnimated(false);
}

void RouteDetailTest::longRouteIsThinnedWithExactFigures_data()
{
    QTest::addColumn<QVariantMap>("route");
    QTest::addColumn<qsizetype>("pointsHeldWhole");
    QTest::newRow("in order") << longRoute(400, [](int i) { return i + 1; }) << qsizetype(40);
    // Integer division repeats one Order in every thirteen indexes: 0, 1, 2 and 3 give 1, 1, 2 and
    // 3. Equal neighbours have to pass as being in order.
    QTest::newRow("Orders repeated") << longRoute(400, [](int i) { return i * 12 / 13 + 1; }) << qsizetype(40);
    // 40 points held whole are handed on two at a time.
    QTest::newRow("out of order within each chunk")
        << longRoute(400, [](int i) { return (i ^ 1) + 1; }) << qsizetype(40);
    // One point past the limit is enough for thinning. The last point, index 40, has no position
    // since 40 % 9 is 4, so the finish marker belongs to an earlier one.
    QTest::newRow("hardly more than held whole") << longRoute(41, [](int i) { return i + 1; }) << qsizetype(40);
}

// A route of more points than the detail holds whole shows the figures it would show holding
// them all, and draws its track and speed profile from far fewer points.
void RouteDetailTest::longRouteIsThinnedWithExactFigures()
{
    QFETCH(QVariantMap, route);
    QFETCH(qsizetype, pointsHeldWhole);
    // Opened with the default limit, this screen supplies the reference figures for the second
    // one.
    RouteDetailViewController *whole = openDetail(route);
    QVERIFY(whole);
    const Shown expected = shown(whole);
    const double kilometres = whole->speedProfileView->kilometres();
    const double maxSpeed = whole->speedProfileView->maxSpeed();
    const QList<MKAnnotation *> wholeMarkers = whole->mapView->annotations();
    // Coordinates are copied out before popToMap() takes the screen away; neither `whole` nor its
    // annotations are used after that.
    const CLLocationCoordinate2D start = wholeMarkers.first()->coordinate();
    const CLLocationCoordinate2D finish = wholeMarkers.last()->coordinate();
    m_app.popToMap();

    RouteDetailViewController *thinned = openDetail(route, pointsHeldWhole);
    QVERIFY(thinned);
    const Shown figures = shown(thinned);
    QCOMPARE(figures.speeds, expected.speeds);
    QCOMPARE(figures.distance, expected.distance);
    QCOMPARE(figures.time, expected.time);
    QCOMPARE(figures.markers, expected.markers);
    // longRoute() keeps every position at latitude 41.0, so the longitude alone places the two
    // ends.
    QCOMPARE(thinned->mapView->annotations().first()->coordinate().longitude, start.longitude);
    QCOMPARE(thinned->mapView->annotations().last()->coordinate().longitude, finish.longitude);
    QCOMPARE(thinned->speedProfileView->kilometres(), kilometres);
    QCOMPARE(thinned->speedProfileView->maxSpeed(), maxSpeed);
    // The count covers the entire route, including points without a position and those left out of
    // the drawing.
    QCOMPARE(thinned->pointCount, route.size());
    // Past the limit the screen keeps no full list of points, so code that needs each point cannot
    // rely on drawLines there.
    QVERIFY(thinned->drawLines.isEmpty());
    // The sums are the points drawn in all lines together. They must be strictly smaller, even for
    // the route of 41 points.
    QVERIFY(std::accumulate(figures.segments.cbegin(), figures.segments.cend(), qsizetype(0)) <
            std::accumulate(expected.segments.cbegin(), expected.segments.cend(), qsizetype(0)));
    // A missing refusal becomes an empty text, which fails the check. The export has to be refused
    // with the limit in force, not the default one.
    QVERIFY(thinned->gpxExportRefusal().value_or(QString()).contains(
        QStringLiteral("more than %1 points").arg(pointsHeldWhole)));
}

// Thinning takes the points in their order: a long route stored otherwise says so, naming
// the length from which it matters, and shows nothing half-read.
void RouteDetailTest::longRouteOutOfOrderNamesTheLimit()
{
    // Orders run from 100 down to 1 while the keys rise. Sorting within a chunk can put swapped
    // neighbours such as 2, 1, 4, 3 right, but not a route that is reversed as a whole.
    RouteDetailViewController *detail = openDetail(longRoute(100, [](int i) { return 100 - i; }), 40);
    QVERIFY(detail);
    auto *alert = qobject_cast<UIAlertController *>(detail->presentedViewController());
    QVERIFY(alert);
    QVERIFY2(alert->message().contains(QStringLiteral("more than 40 points")), qPrintable(alert->message()));
    QVERIFY2(alert->message().contains(QStringLiteral("stored in their order")), qPrintable(alert->message()));
    QVERIFY(detail->mapView->overlays().isEmpty());
    detail->dismissViewControllerAnimated(false);
}

QTEST_MAIN(RouteDetailTest)
#include "test_route_detail.moc"
