// Route recorder load on the embedded database: 100 000 point records (five fields each) under
// 1 000 route keys, each one durable write, then one read of the parent of all routes.
// Prints writes per second, the read time, the longest main-thread stall during the read and the
// peak memory. Goals: at least 20 000 writes per second, the read under 1 second.
//
// usage: bench_database [DATA_DIR] [RECORDS] [ROUTES]   (defaults: a temporary folder, 100000, 1000)
#include "../support/PointRecord.h"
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
constexpr int kMaxWritesInFlight = 1000; // a steady producer, as the recorder is, not one huge queue

double peakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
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
        std::printf("WARNING: %d writes failed\n", failed);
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
    const DatabaseReference recordList = root.child(root.childByAutoId().key()).child(QStringLiteral("RecordList"));

    const double writeSeconds = writeRoutes(recordList, records, routes);
    std::printf("writes: %d records under %d routes in %.2f s = %.0f durable writes/s (goal >= 20000)\n",
                records, routes, writeSeconds, records / writeSeconds);
    std::printf("peak memory after writes: %.1f MB\n", peakMemoryMegabytes());

    const ReadOutcome read = readAllRoutes(recordList);
    std::printf("read: %lld routes, %lld records in %.0f ms (goal < 1000 ms); longest main-thread stall %.1f ms\n",
                qlonglong(read.routes), qlonglong(read.records), read.milliseconds, read.longestStallMilliseconds);
    std::printf("peak memory: %.1f MB\n", peakMemoryMegabytes());
    return read.records == records ? 0 : 1;
}
