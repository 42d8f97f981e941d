// Opening the route list over a large archive: 1 000 routes of 1 000 points each are stored
// first, with their summaries as the recording leaves them, not timed. Then, several times: inside the timer, the tap on the map screen's archive
// button, the list reading the archive from the database, filling its table, and one frame of
// the window rendered offscreen, in which the table builds and draws the rows in view; not
// inside: going back to the map after it. The first run reads a database file the process has
// not read before; later runs find it in the database's and the system's caches.
// Median, worst and first. Goal: the median under 500 ms to the drawn table.
//
// usage: bench_route_list [ROUTES] [POINTS] [RUNS]   (default 1000 1000 5)
#include "../support/ArchiveBench.h"
#include "../support/Figures.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

namespace {
constexpr double kGoalMs = 500;

QVariantMap archive(int routes, int points)
{
    QVariantMap tree;
    for (int r = 0; r < routes; ++r) {
        QVariantMap route;
        for (int p = 0; p < points; ++p) {
            route.insert(QStringLiteral("-P%1").arg(p, 6, 10, QLatin1Char('0')),
                         QVariantMap{{"Order", p + 1}, {"Speed", QString::number(p % 120)},
                                     {"Time", "14.06.2024 08:15"},
                                     {"XY", QStringLiteral("%1,41.0").arg(29.0 + p * 1e-4, 0, 'f', 6)},
                                     {"UnitLabel", "km/h"}});
        }
        tree.insert(QStringLiteral("%1-Route %2").arg(1718352000 + r * 3600).arg(r), route);
    }
    return tree;
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int routes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int points = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    const int runs = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 5;
    ArchiveBench bench;
    {
        const QVariantMap tree = archive(routes, points);
        if (!bench.launch(tree))
            return 1;
    }
    Database::database()->waitUntilIdle();
    malloc_trim(0);
    MapViewController *map = bench.map;

    std::vector<double> drawnMs;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        map->archiveButton->touchUpInside();
        auto *list = MapScreenDriver::waitForTopScreen<RouteListViewController>(map->navigationController());
        if (!list || !runMainQueueUntil([&] { return list->recordLst.size() == routes; }, 600000))
            return ArchiveBench::failed("the route list did not fill"), 1;
        const QImage frame = bench.renderer->view()->grabWindow();
        drawnMs.push_back(timer.nsecsElapsed() / 1e6);
        rows = list->numberOfRows(list->tableView);
        map->navigationController()->popViewControllerAnimated(false);
    }
    const Figures drawn = figuresOf(drawnMs);
    std::printf("{\"bench\": \"route_list\", \"routes\": %d, \"points_per_route\": %d, \"rows\": %d, \"runs\": %d, "
                "\"tap_to_drawn_table_ms\": {\"median\": %.1f, \"worst\": %.1f, \"first\": %.1f}, "
                "\"goal\": \"median tap to drawn table under %.0f ms\", \"met\": %s}\n",
                routes, points, rows, runs, drawn.median, drawn.worst, drawnMs.front(), kGoalMs,
                drawn.median < kGoalMs ? "true" : "false");
    return drawn.median < kGoalMs ? 0 : 1;
}
