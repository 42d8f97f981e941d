// Opening the route list over a large archive on the hosted database. Not timed: the archive,
// 1 000 routes of 1 000 point records each with their summaries, is written as the JSON tree
// that a fresh firebase-server loads at its start; the app is launched on it through a relay
// that counts the bytes the server sends, as an installation whose routes all have their
// summaries (its install key, and the note that its routes were summarised for that key), so
// that its list goes by the summaries alone; the map screen is drawn once. Then, several times:
// inside the timer, the tap on the map screen's archive button, the list reading the summaries
// from the server, filling its table, and one frame of the window rendered offscreen; not
// inside: going back to the map.
// Reported: tap to drawn table (median, worst, first); tap to the table filled, before the
// loading overlay's 0.3 s fade-out that the drawn table waits for (median, worst); the bytes
// the server sent for each open (median, worst); the resident memory before the first tap, the
// process's peak over all opens, and the growth between them. Goals: tap to drawn table under
// 1 s (median), and the growth under 100 MB: the memory the opens take, apart from what the map
// screen holds before them.
//
// usage: bench_route_list_remote [ROUTES] [POINTS] [RUNS]   (default 1000 1000 5; needs node and
// the peers of scripts/setup)
#include "../support/ArchiveBench.h"
#include "../support/CountingRelay.h"
#include "../support/Figures.h"
#include "../support/FreshDatabaseServer.h"
#include "../support/PointRecord.h"
#include "../support/ProcessMemory.h"
#include "platform/database/PushIdGenerator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "routes/RouteListViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/RouteKey.h"
#include "screenkit/RouteSummary.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickView>
#include <cstdio>

namespace {
constexpr double kGoalMs = 1000;
constexpr double kGoalGrowthMegabytes = 100;
constexpr qint64 kFirstRouteStartSeconds = 1718352000;
constexpr int kServerLoadTimeoutMs = 30 * 60 * 1000;
constexpr int kOpenTimeoutMs = 10 * 60 * 1000;

// `text` as a JSON string, quoted and escaped.
QByteArray jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray jsonObject(const QVariantMap &object)
{
    return QJsonDocument(QJsonObject::fromVariantMap(object)).toJson(QJsonDocument::Compact);
}

// One route as the recorder leaves it: point records a second apart, under keys made as the
// recorder makes them.
QVariantMap recordedRoute(qint64 startSeconds, int points)
{
    QVariantMap route;
    for (int order = 1; order <= points; ++order)
        route.insert(PushIdGenerator::shared().next((startSeconds + order) * 1000), pointRecord(order));
    return route;
}

// The installation's node as the JSON tree firebase-server loads: the routes under "RecordList"
// and their summaries beside them. Written a route at a time, so that the benchmark never holds
// the whole archive. The bytes written, or -1 when the file cannot be written.
qint64 writeArchive(const QString &path, const QString &installKey, int routes, int points)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    QVariantMap summaries;
    file.write("{" + jsonString(installKey) + ":{" + jsonString(DatabaseNames::RouteList) + ":{");
    for (int r = 0; r < routes; ++r) {
        const qint64 startSeconds = kFirstRouteStartSeconds + r * 3600;
        const QString key = RouteKey::make(startSeconds, QStringLiteral("Route %1").arg(r + 1));
        const QVariantMap route = recordedRoute(startSeconds, points);
        summaries.insert(key, RouteSummary::ofRecords(route).toValue());
        file.write((r ? "," : "") + jsonString(key) + ':' + jsonObject(route));
    }
    file.write("}," + jsonString(DatabaseNames::RouteSummaries) + ':' + jsonObject(summaries) + "}}");
    return file.flush() && file.error() == QFile::NoError ? file.size() : -1;
}

// Makes the data directory that of an installation with the key `installKey` whose routes all
// had their summaries stored when its list last looked.
void settleInstallation(const QString &installKey)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setString(DefaultsKeys::Install, installKey);
    defaults.setString(DefaultsKeys::RoutesSummarised, installKey);
}

// The route list once it shows all `routes` rows and its loading overlay has faded out; null
// when that does not happen in time. `filledMs` gets the time on `timer` when the rows were all
// there, before the fade.
RouteListViewController *waitForFilledList(UINavigationController *navigation, int routes, const QElapsedTimer &timer,
                                           double *filledMs)
{
    RouteListViewController *list = nullptr;
    *filledMs = 0;
    const bool shown = runMainQueueUntil(
        [&] {
            list = qobject_cast<RouteListViewController *>(navigation->topViewController());
            if (!list || list->recordListTitle.size() != routes)
                return false;
            if (*filledMs == 0)
                *filledMs = timer.nsecsElapsed() / 1e6;
            return loadingOverlay(list) == nullptr;
        },
        kOpenTimeoutMs);
    return shown ? list : nullptr;
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_route_list_remote: %s\n", what);
    return 1;
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int routes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int points = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
    if (routes < 1 || points < 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_route_list_remote [ROUTES] [POINTS] [RUNS], each at least 1\n");
        return 2;
    }
    if (const QString reason = FreshDatabaseServer::missing(); !reason.isEmpty())
        return fail(qPrintable(QStringLiteral("skipped, %1").arg(reason)));

    QElapsedTimer setUp;
    setUp.start();
    const QString installKey = PushIdGenerator::shared().next(QDateTime::currentMSecsSinceEpoch());
    QTemporaryDir serverFiles;
    const QString archiveFile = serverFiles.filePath(QStringLiteral("archive.json"));
    const qint64 archiveBytes = writeArchive(archiveFile, installKey, routes, points);
    if (archiveBytes < 0)
        return fail("the archive file cannot be written");
    std::fprintf(stderr, "archive of %lld bytes written in %.1f s\n", archiveBytes, setUp.nsecsElapsed() / 1e9);
    FreshDatabaseServer server;
    if (!server.start(archiveFile, kServerLoadTimeoutMs))
        return fail("firebase-server did not start with the archive");
    std::fprintf(stderr, "firebase-server took it by %.1f s\n", setUp.nsecsElapsed() / 1e9);
    CountingRelay relay(server.port());
    if (!relay.port())
        return fail("the relay cannot listen");

    ArchiveBench bench({server.url(relay.port()), QString()});
    settleInstallation(installKey);
    if (!bench.launch() || InstallKey::value() != installKey)
        return fail("the app did not launch as the installation that owns the archive");
    if (!runMainQueueUntil([] { return Database::database()->isConnected().value_or(false); }, 30000))
        return fail("the app did not connect to firebase-server");
    MapViewController *map = bench.map;
    // The user has the map screen in sight before tapping: its first frame counts for neither.
    bench.renderer->view()->grabWindow();
    malloc_trim(0);
    const double residentBefore = ProcessMemory::residentMegabytes();
    ProcessMemory::resetPeak();

    std::vector<double> drawnMs;
    std::vector<double> filledMs;
    std::vector<double> openBytes;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        const qint64 bytesBefore = relay.bytesFromServer();
        QElapsedTimer timer;
        timer.start();
        map->archiveButton->touchUpInside();
        double filledAt = 0;
        RouteListViewController *list = waitForFilledList(map->navigationController(), routes, timer, &filledAt);
        if (!list)
            return fail("the route list did not show every route");
        filledMs.push_back(filledAt);
        const QImage frame = bench.renderer->view()->grabWindow();
        drawnMs.push_back(timer.nsecsElapsed() / 1e6);
        openBytes.push_back(double(relay.bytesFromServer() - bytesBefore));
        rows = list->numberOfRows(list->tableView);
        map->navigationController()->popViewControllerAnimated(false);
    }
    const double peak = ProcessMemory::peakMegabytes();
    const double growth = peak - residentBefore;

    const Figures drawn = figuresOf(drawnMs);
    const Figures filled = figuresOf(filledMs);
    const Figures bytes = figuresOf(openBytes);
    const bool met = drawn.median < kGoalMs && residentBefore >= 0 && peak >= 0 && growth < kGoalGrowthMegabytes;
    std::printf("{\"bench\": \"route_list_remote\", \"routes\": %d, \"points_per_route\": %d, \"rows\": %d, \"runs\": %d, "
                "\"archive_json_bytes\": %lld, "
                "\"tap_to_drawn_table_ms\": {\"median\": %.1f, \"worst\": %.1f, \"first\": %.1f}, "
                "\"tap_to_filled_table_ms\": {\"median\": %.1f, \"worst\": %.1f}, "
                "\"bytes_from_server_per_open\": {\"median\": %.0f, \"worst\": %.0f}, "
                "\"resident_before_first_tap_mb\": %.1f, \"peak_mb\": %.1f, \"peak_growth_mb\": %.1f, "
                "\"goal\": \"median tap to drawn table under %.0f ms, peak growth under %.0f MB\", \"met\": %s}\n",
                routes, points, rows, runs, archiveBytes, drawn.median, drawn.worst, drawnMs.front(), filled.median,
                filled.worst, bytes.median, bytes.worst, residentBefore, peak, growth, kGoalMs, kGoalGrowthMegabytes, met ? "true" : "false");
    return met ? 0 : 1;
}
