// Opening one long route: a route of 100 000 points (stored under keys in another order than
// "Order") is stored in the app's database with its summary first, not timed. A route longer
// than the detail holds whole (RouteDetailContent) is stored as the recorder and the import
// store one, its keys in Order, a batch at a time. Then:
// - tap to shown, several times: inside the timer, the tap on the route's row of an open route
//   list, the detail screen reading the route's records from the database one at a time, the
//   computation off the main thread, drawing markers, track and figures on the main thread, and
//   then one frame of the window rendered offscreen; not inside: opening the list before it, the
//   rest of the screen's slide-in and the loading overlay's fade, and going back after it;
// - the peak memory of the process while the route opens (the peak is reset before each tap),
//   beside the memory in use before the first tap;
// - the computation, several times, for a route held whole: inside the timer, reading the points
//   from the route's whole value held in memory, sorting them, their positions, the distance of
//   every step, the track's segments, the speed figures and the speed profile; not inside:
//   loading that value from the database file, done once beforehand. The heap is handed back to
//   the system before the first run, so "first" includes the cost of fresh pages, which later
//   runs reuse.
// Median and worst of each. Goals: the computation under 50 ms for 100 000 points; tap to shown
// under 300 ms for 100 000 points; a route of 1 000 000 points or more shown in under 5 s per
// million points with a peak under 400 MB, whatever its length.
//
// usage: bench_route_detail [POINTS] [RUNS]   (default 100000 7)
#include "../support/ArchiveBench.h"
#include "../support/Figures.h"
#include "../support/ProcessMemory.h"
#include "app/cli/MapScreenDriver.h"
#include "app/cli/RouteBatchWriter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "routes/RouteCoordinates.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListViewController.h"
#include "screenkit/RoutePoints.h"
#include "routes/RouteTrack.h"
#include "routes/SpeedFigures.h"
#include "routes/SpeedProfile.h"
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

namespace {
constexpr double kGoalMs = 50;
constexpr double kShownGoalMs = 300;
constexpr double kMillionShownGoalMs = 5000; // per million points
constexpr double kMillionPeakGoalMb = 400;
const QDateTime kPointTime(QDate(2024, 6, 14), QTime(8, 15));

// A few metres to tens of metres from the one before; every million points a row further north.
CLLocationCoordinate2D positionOf(int order)
{
    return {41.0 + ((order - 1) / 1000000) * 0.01 + (order % 7) * 5e-5, 29.0 + ((order - 1) % 1000000 + 1) * 1e-4};
}

// Stored under keys in another order than Order.
QVariantMap longRoute(int points)
{
    QVariantMap route;
    for (int i = 0; i < points; ++i) {
        const int order = int((qint64(i) * 7919) % points) + 1;
        const CLLocationCoordinate2D position = positionOf(order);
        const QString xy =
            QString::number(position.longitude, 'g', 17) + u',' + QString::number(position.latitude, 'g', 17);
        route.insert(QStringLiteral("-N%1").arg(i, 8, 10, QLatin1Char('0')),
                     QVariantMap{{"Order", order},
                                 {"Speed", QString::number(order % 120)},
                                 {"Time", PointRecord::timeText(kPointTime)},
                                 {"XY", xy},
                                 {"UnitLabel", "km/h"}});
    }
    return route;
}

// Stored as a recording stores it, in Order, with its summary.
bool storeInOrder(const QString &key, int points)
{
    RouteBatchWriter writer(Database::database()->reference().child(InstallKey::value()), key);
    for (int order = 1; order <= points; ++order) {
        if (writer.add({positionOf(order), QString::number(order % 120), kPointTime, order, QStringLiteral("km/h")}))
            return false;
    }
    const bool stored = !writer.finish();
    Database::database()->waitUntilIdle();
    malloc_trim(0);
    return stored;
}

double computationMilliseconds(const QVariant &route)
{
    QElapsedTimer timer;
    timer.start();
    const QList<DrawLine> drawLines = RoutePoints::read(DataSnapshot(QString(), route)).points;
    const RouteTrack track = RouteTrack::of(RouteCoordinates::of(drawLines));
    SpeedFigures::of(drawLines);
    SpeedProfile::of(drawLines, track);
    return timer.nsecsElapsed() / 1e6;
}

// The route's value as the detail screen gets it: loaded from the database file, with the
// database's own sharing of repeated texts.
QVariant loadedRoute(const QString &key)
{
    QVariant value;
    bool loaded = false;
    Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteList).child(key)
        .observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
            value = snapshot.value();
            loaded = true;
        });
    runMainQueueUntil([&] { return loaded; }, 600000);
    return value;
}

RouteListViewController *openList(MapViewController *map)
{
    map->archiveButton->touchUpInside();
    return MapScreenDriver::waitForTopScreen<RouteListViewController>(map->navigationController());
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int points = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 7;
    const QString routeKey = QStringLiteral("1718352000-Long drive");
    const bool heldWhole = points <= RouteDetailContent::DefaultWholePoints;
    ArchiveBench bench;
    if (!bench.launch(heldWhole ? QVariantMap{{routeKey, longRoute(points)}} : QVariantMap()))
        return 1;
    if (!heldWhole && !storeInOrder(routeKey, points))
        return ArchiveBench::failed("the route could not be stored"), 1;
    MapViewController *map = bench.map;
    malloc_trim(0);
    const double memoryBeforeMb = ProcessMemory::residentMegabytes();

    std::vector<double> shownMs, peakMb;
    QString distance;
    for (int run = 0; run < runs; ++run) {
        RouteListViewController *list = openList(map);
        if (!list)
            return ArchiveBench::failed("the route list did not open"), 1;
        malloc_trim(0);
        ProcessMemory::resetPeak();
        QElapsedTimer timer;
        timer.start();
        list->tableView->userDidSelect(0);
        RouteDetailViewController *detail = nullptr;
        runMainQueueUntil([&] {
            detail = qobject_cast<RouteDetailViewController *>(map->navigationController()->topViewController());
            return detail && !detail->mapView->overlays().isEmpty();
        }, 600000);
        if (!detail)
            return ArchiveBench::failed("the route detail did not show the route"), 1;
        const QImage frame = bench.renderer->view()->grabWindow();
        shownMs.push_back(timer.nsecsElapsed() / 1e6);
        peakMb.push_back(ProcessMemory::peakMegabytes());
        distance = detail->totalDistanceLabel->text();
        map->navigationController()->popViewControllerAnimated(false);
        map->navigationController()->popViewControllerAnimated(false);
    }

    // The computation alone, over the route's whole value held in memory (which the screen never
    // holds): the first run after the heap was handed back to the system pays for fresh pages.
    std::vector<double> computedMs;
    if (heldWhole) {
        const QVariant route = loadedRoute(routeKey);
        if (RoutePoints::parse(route).size() != points)
            return ArchiveBench::failed("the stored route did not read back whole"), 1;
        malloc_trim(0);
        for (int run = 0; run < runs; ++run)
            computedMs.push_back(computationMilliseconds(route));
    }

    const Figures shown = figuresOf(shownMs);
    const Figures computed = figuresOf(computedMs);
    const Figures peak = figuresOf(peakMb);
    const bool million = points >= 1000000;
    const bool met = million ? shown.median < kMillionShownGoalMs * points / 1e6 && peak.worst < kMillionPeakGoalMb
                             : computed.median < kGoalMs && shown.median < kShownGoalMs;
    std::printf("{\"bench\": \"route_detail\", \"points\": %d, \"runs\": %d, \"kilometres\": \"%s\", "
                "\"memory_before_tap_mb\": %.0f, "
                "\"tap_to_shown_ms\": {\"median\": %.1f, \"worst\": %.1f}, "
                "\"open_peak_mb\": {\"median\": %.0f, \"worst\": %.0f}, "
                "\"computation_ms\": {\"median\": %.1f, \"worst\": %.1f, \"first\": %.1f}, "
                "\"goal\": \"%s\", \"met\": %s}\n",
                points, runs, qPrintable(distance), memoryBeforeMb, shown.median, shown.worst, peak.median, peak.worst,
                computed.median, computed.worst, computedMs.empty() ? 0.0 : computedMs.front(),
                million ? "shown in under 5 s per million points with a peak under 400 MB"
                        : "computation under 50 ms and tap to shown under 300 ms for 100 000 points",
                met ? "true" : "false");
    return met ? 0 : 1;
}
