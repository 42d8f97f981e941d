// The embedded database under the recorder's load, three measurements:
// - one write to its confirmation, as the recorder writes a point: inside the timer, one point
//   record's setValue until its completion says it is committed and synced; one write at a time,
//   1 000 times. Goal: every one confirmed within a second, before the next fix;
// - batched throughput: 100 000 point records (five fields each) under 1 000 route keys with up
//   to 1 000 writes in flight, which the database commits many to a transaction; inside the
//   timer, from the first call to the last completion. Goal: at least 20 000 writes per second;
// - reading the parent of all routes, three times: inside the timer, the read until its snapshot
//   arrives on the main thread, not counting the records in it. Goal: under 1 second.
// Prints one JSON line with medians, worsts, the peak memory, the goals and whether they were met.
//
// usage: bench_database [DATA_DIR] [RECORDS] [ROUTES]   (defaults: a temporary folder, 100000, 1000)
#include "../support/Figures.h"
#include "../support/PointRecord.h"
#include "screenkit/StoredNames.h"
#include "platform/database/Database.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int kMaxWritesInFlight = 1000; // a steady producer, not one huge queue
constexpr int kSingleWrites = 1000;
constexpr int kReads = 3;
constexpr double kGoalSingleWriteMs = 1000;
constexpr double kGoalWritesPerSecond = 20000;
constexpr double kGoalReadMs = 1000;

// Milliseconds from each write to its confirmation, one write at a time.
std::vector<double> singleWrites(const DatabaseReference &route)
{
    std::vector<double> milliseconds;
    for (int order = 1; order <= kSingleWrites; ++order) {
        bool confirmed = false;
        QElapsedTimer timer;
        timer.start();
        route.childByAutoId().setValue(pointRecord(order), [&](std::optional<DatabaseError>) { confirmed = true; });
        runMainQueueUntil([&] { return confirmed; }, 60000);
        milliseconds.push_back(timer.nsecsElapsed() / 1e6);
    }
    return milliseconds;
}

// Returns the seconds taken by all writes, from the first call to the last completion.
double writeRoutes(const DatabaseReference &recordList, int records, int routes)
{
    const int perRoute = records / routes;
    int issued = 0, completed = 0, failed = 0;
    QElapsedTimer timer;
    timer.start();
    while (completed < records) {
        while (issued < records && issued - completed < kMaxWritesInFlight) {
            const QString routeKey = QStringLiteral("%1-Route %2").arg(1718352000 + issued / perRoute).arg(issued / perRoute);
            recordList.child(routeKey).childByAutoId().setValue(pointRecord(issued % perRoute + 1),
                                                                [&](std::optional<DatabaseError> error) {
                ++completed;
                failed += error ? 1 : 0;
            });
            ++issued;
        }
        if (issued < records)
            runMainQueueUntil([&] { return issued - completed < kMaxWritesInFlight / 2; }, 60000);
        else
            runMainQueueUntil([&] { return completed == records; }, 60000);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (failed)
        std::fprintf(stderr, "WARNING: %d writes failed\n", failed);
    return seconds;
}

struct ReadOutcome
{
    double milliseconds = 0;
    double longestStallMilliseconds = 0;
    qsizetype routes = 0;
    qsizetype records = 0;
};

ReadOutcome readAllRoutes(const DatabaseReference &recordList)
{
    ReadOutcome outcome;
    bool done = false;
    // A 1 ms heartbeat on the main thread: the widest gap between beats is how long the read
    // kept the main thread from doing anything else.
    QElapsedTimer sinceBeat;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        outcome.longestStallMilliseconds = std::max(outcome.longestStallMilliseconds, sinceBeat.nsecsElapsed() / 1e6);
        sinceBeat.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceBeat.start();
    heartbeat.start();
    recordList.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        outcome.milliseconds = timer.nsecsElapsed() / 1e6;
        // Counting the records below is the caller's work, not the read's: stop measuring here.
        heartbeat.stop();
        outcome.longestStallMilliseconds = std::max(outcome.longestStallMilliseconds, sinceBeat.nsecsElapsed() / 1e6);
        const QVariantMap routes = snapshot.value().toMap();
        outcome.routes = routes.size();
        for (const QVariant &route : routes)
            outcome.records += route.toMap().size();
        done = true;
    }, [&](const DatabaseError &error) {
        std::printf("read failed: %s\n", qPrintable(error.message));
        done = true;
    });
    runMainQueueUntil([&] { return done; }, 120000);
    return outcome;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir temporary;
    DataDirectory::setPath(args.size() > 1 ? args[1] : temporary.path());
    const int records = args.size() > 2 ? args[2].toInt() : 100000;
    const int routes = args.size() > 3 ? args[3].toInt() : 1000;
    if (auto error = Database::configure(QStringLiteral("embedded"))) {
        std::printf("%s\n", qPrintable(error->message));
        return 1;
    }

    const DatabaseReference root = Database::database()->reference();
    const DatabaseReference recordList = root.child(root.childByAutoId().key()).child(DatabaseNames::RouteList);

    const Figures single = figuresOf(singleWrites(recordList.child(QStringLiteral("1718352000-Single writes"))));
    const double writesPerSecond = records / writeRoutes(recordList, records, routes);
    std::vector<double> readMs;
    ReadOutcome read;
    for (int run = 0; run < kReads; ++run) {
        read = readAllRoutes(recordList);
        readMs.push_back(read.milliseconds);
    }
    const Figures reads = figuresOf(readMs);
    const bool met = single.worst < kGoalSingleWriteMs && writesPerSecond >= kGoalWritesPerSecond && reads.worst < kGoalReadMs;
    std::printf("{\"bench\": \"database\", \"single_write_to_confirmation_ms\": {\"writes\": %d, \"median\": %.2f, \"worst\": %.2f}, "
                "\"batched_writes_per_s\": %.0f, \"records\": %d, \"routes\": %d, "
                "\"read_all_routes_ms\": {\"runs\": %d, \"median\": %.0f, \"worst\": %.0f, \"longest_main_thread_stall\": %.1f}, "
                "\"peak_memory_mb\": %.1f, \"goal\": \"each single write confirmed under %.0f ms, batched at least %.0f writes/s, "
                "read under %.0f ms\", \"met\": %s}\n",
                kSingleWrites, single.median, single.worst, writesPerSecond, records, routes, kReads, reads.median,
                reads.worst, read.longestStallMilliseconds, peakMemoryMegabytes(), kGoalSingleWriteMs,
                kGoalWritesPerSecond, kGoalReadMs, met ? "true" : "false");
    return read.records == records + kSingleWrites ? 0 : 1;
}
