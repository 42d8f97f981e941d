// Our client of the hosted database against the database's own JavaScript client on
// firebase-server. Each client does RUNS runs, taking turns (who goes first alternates), each run
// on a server of its own started fresh (firebase-server slows down with every run it serves, so a
// shared one would favour whoever went first), and each run is:
//   - ROUNDS single writes one after the other: the round trip of each;
//   - WRITES point records written at once: the seconds until the server has answered every one.
// Reported: the median of the runs' throughput, and the median and worst of all round trips, for
// both clients, and the ratios (JavaScript's time over ours); goal: both ratios at least 1.
//
// usage: bench_remote_database [WRITES] [ROUNDS] [RUNS]   (needs node and the peers of scripts/setup)
#include "../support/FreshDatabaseServer.h"
#include "../support/PointRecord.h"
#include "platform/database/DatabaseReference.h"
#include "platform/database/remote/RemoteBackend.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kClientTimeoutMs = 30 * 60 * 1000; // firebase-server takes minutes for 10 000 writes

struct Run
{
    double seconds = 0;
    QList<double> roundTripsMs;
};

std::optional<Run> runJavaScriptClient(const QString &url, int writes, int rounds)
{
    QProcess client;
    client.setProcessEnvironment(FreshDatabaseServer::nodeEnvironment());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral("node"), {QStringLiteral(TACHORA_BENCH_SCRIPT), url, QString::number(writes), QString::number(rounds)});
    if (!client.waitForFinished(kClientTimeoutMs) || client.exitCode() != 0)
        return std::nullopt;
    const QJsonObject result = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
    Run run{result.value("seconds").toDouble(), {}};
    for (const QJsonValue trip : result.value("roundTripsMs").toArray())
        run.roundTripsMs << trip.toDouble();
    return run;
}

// Runs the event loop, as the app's own does, until `finish` is called or the time is up.
class Wait
{
public:
    bool run(int timeoutMs)
    {
        QTimer::singleShot(timeoutMs, &m_loop, [this] { m_loop.exit(1); });
        return m_finished || m_loop.exec() == 0;
    }
    void finish()
    {
        m_finished = true;
        m_loop.exit(0);
    }

private:
    QEventLoop m_loop;
    bool m_finished = false;
};

// Inside each timer: from the call that makes the write (it stores the write in the durable
// queue, then hands it to the socket) until its completion has run (the server's answer read and
// the write removed from the queue); for the bulk, until the last completion has run.
std::optional<Run> runOurClient(const QString &url, int writes, int rounds)
{
    QTemporaryDir data;
    QString error;
    auto backend = std::make_shared<RemoteBackend>(*RealtimeDatabaseAddress::parse(url, &error), url,
                                                   data.filePath(QStringLiteral("pending-writes.sqlite")));
    if (!runMainQueueUntil([&] { return backend->isConnected().value_or(false); }, 15000))
        return std::nullopt;
    const DatabaseReference root(backend, DatabasePath());
    Run run;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        Wait answer;
        timer.start();
        root.child(QStringLiteral("bench/cpp/roundTrip")).setValue(round, [&answer](std::optional<DatabaseError>) { answer.finish(); });
        if (!answer.run(30000))
            return std::nullopt;
        run.roundTripsMs << timer.nsecsElapsed() / 1e6;
    }

    const DatabaseReference route = root.child(QStringLiteral("bench/cpp/RecordList/route"));
    Wait allAnswered;
    int answered = 0;
    timer.start();
    for (int order = 1; order <= writes; ++order) {
        route.childByAutoId().setValue(pointRecord(order), [&](std::optional<DatabaseError>) {
            if (++answered == writes)
                allAnswered.finish();
        });
    }
    if (!allAnswered.run(kClientTimeoutMs))
        return std::nullopt;
    run.seconds = timer.nsecsElapsed() / 1e9;

    Wait removed;
    root.child(QStringLiteral("bench/cpp")).removeValue([&removed](std::optional<DatabaseError>) { removed.finish(); });
    removed.run(kClientTimeoutMs);
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Summary
{
    double seconds;
    double roundTripMs;
    double worstRoundTripMs;
};

Summary summary(const QList<Run> &runs)
{
    QList<double> seconds;
    QList<double> trips;
    for (const Run &run : runs) {
        seconds << run.seconds;
        trips << run.roundTripsMs;
    }
    return {median(seconds), median(trips), *std::max_element(trips.cbegin(), trips.cend())};
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int writes = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    const int rounds = arguments.size() > 2 ? arguments[2].toInt() : 200;
    const int runs = arguments.size() > 3 ? arguments[3].toInt() : 3;
    if (writes < 1 || rounds < 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_remote_database [WRITES] [ROUNDS] [RUNS], each at least 1\n");
        return 2;
    }
    if (const QString reason = FreshDatabaseServer::missing(); !reason.isEmpty()) {
        std::fprintf(stderr, "bench_remote_database: %s\n", qPrintable(reason));
        return 1;
    }

    QList<Run> javaScriptRuns;
    QList<Run> ourRuns;
    for (int run = 0; run < runs; ++run) {
        for (const bool ours : {run % 2 == 0, run % 2 != 0}) {
            FreshDatabaseServer server;
            if (!server.start()) {
                std::fprintf(stderr, "bench_remote_database: firebase-server did not start (run scripts/setup)\n");
                return 1;
            }
            const std::optional<Run> figures = ours ? runOurClient(server.url(), writes, rounds)
                                                    : runJavaScriptClient(server.url(), writes, rounds);
            if (!figures) {
                std::fprintf(stderr, "bench_remote_database: a client did not finish\n");
                return 1;
            }
            (ours ? ourRuns : javaScriptRuns) << *figures;
            std::fprintf(stderr, "run %d, %s client: %.1f s, round trip median %.2f ms\n", run + 1, ours ? "our" : "JavaScript",
                         figures->seconds, median(figures->roundTripsMs));
        }
    }

    const Summary our = summary(ourRuns);
    const Summary javaScript = summary(javaScriptRuns);
    const double throughputRatio = javaScript.seconds / our.seconds;
    const double roundTripRatio = javaScript.roundTripMs / our.roundTripMs;
    const QJsonObject report{
        {"bench", "remote_database"},
        {"writes", writes},
        {"roundTrips", rounds * runs},
        {"runs", runs},
        {"writesPerSecond", writes / our.seconds},
        {"javaScriptWritesPerSecond", writes / javaScript.seconds},
        {"throughputRatio", throughputRatio},
        {"roundTripMs", our.roundTripMs},
        {"roundTripWorstMs", our.worstRoundTripMs},
        {"javaScriptRoundTripMs", javaScript.roundTripMs},
        {"javaScriptRoundTripWorstMs", javaScript.worstRoundTripMs},
        {"roundTripRatio", roundTripRatio},
        {"goal", "throughputRatio >= 1 and roundTripRatio >= 1"},
        {"met", throughputRatio >= 1 && roundTripRatio >= 1},
    };
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}
