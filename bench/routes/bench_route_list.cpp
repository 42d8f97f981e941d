// Opening the route list over a large archive: 1 000 routes of 1 000 points each are stored
// first (not timed), then the time from the list's load to its filled table is measured, and
// the time to load one route's points when it is opened. Prints milliseconds as JSON. Goal:
// under 500 ms to the filled table.
#include "app/AppDelegate.h"
#include "screenkit/InstallKey.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/StoredNames.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "routes/RouteListBuilder.h"
#include "speedometer/MapViewController.h"
#include "platform/ui/UINavigationController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {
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
    QTemporaryDir data;
    DataDirectory::setPath(data.path());
    AppDelegate delegate;
    MapViewController *map = MapScreenDriver::launchWithPromptsAnswered(delegate);
    if (!map)
        return 1;
    bool stored = false;
    Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteList)
        .setValue(archive(routes, points), [&](std::optional<DatabaseError>) { stored = true; });
    if (!runMainQueueUntil([&] { return stored; }, 600000))
        return 1;

    // The stored tree is freed on the database's thread once the write is done; handing those
    // millions of small blocks back now keeps their clean-up out of the measured time.
    Database::database()->waitUntilIdle();
    malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    RouteListViewController *list = RouteListBuilder::make();
    map->navigationController()->pushViewController(list, false);
    list->loadViewIfNeeded();
    runMainQueueUntil([&] { return list->recordLst.size() == routes; }, 600000);
    const double filled = timer.nsecsElapsed() / 1e6;

    // Opening a route loads its points, as they were at the list's read.
    timer.restart();
    const qsizetype opened = list->recordLst.first().value().toMap().size();
    const double routeLoaded = timer.nsecsElapsed() / 1e6;
    const QJsonObject result{{"routes", routes}, {"pointsPerRoute", points},
                             {"rows", list->numberOfRows(list->tableView)},
                             {"millisecondsToFilledTable", filled}, {"goalMilliseconds", 500},
                             {"pointsOfOneRoute", opened}, {"millisecondsToLoadOneRoute", routeLoaded}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
