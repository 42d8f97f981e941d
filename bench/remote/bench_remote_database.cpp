// Our client of the hosted database against the database's own JavaScript client, on one
// firebase-server in one run: 10 000 point records written at once (throughput until the server
// has answered every one; each write is also stored in the durable queue first), and the round
// trip of one write (median of 50, one after the other). Each client removes what it wrote, so
// both meet the server in the same state.
// Prints both figures for both clients and the ratios; goal: both ratios at least 1 (our client
// at least as fast as the JavaScript client).
//
// usage: bench_remote_database [WRITES] [ROUNDS]   (needs node and the peers of scripts/setup)
#include "../support/PointRecord.h"
#include "platform/database/DatabaseReference.h"
#include "platform/database/remote/RemoteBackend.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kClientTimeoutMs = 30 * 60 * 1000; // firebase-server takes minutes for 10 000 writes

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForPort(quint16 port)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QProcessEnvironment nodeEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), QStringLiteral(TACHORA_PEERS_DIR "/database/node_modules"));
    return environment;
}

struct Figures
{
    double seconds = 0;
    double roundTripMs = 0;
};

std::optional<Figures> runJavaScriptClient(const QString &url, int writes, int rounds)
{
    QProcess client;
    client.setProcessEnvironment(nodeEnvironment());
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral("node"), {QStringLiteral(TACHORA_BENCH_SCRIPT), url, QString::number(writes), QString::number(rounds)});
    if (!client.waitForFinished(kClientTimeoutMs) || client.exitCode() != 0)
        return std::nullopt;
    const QJsonObject result = QJsonDocument::fromJson(client.readAllStandardOutput()).object();
    return Figures{result.value("seconds").toDouble(), result.value("roundTripMs").toDouble()};
}

std::optional<Figures> runOurClient(const QString &url, int writes, int rounds)
{
    QTemporaryDir data;
    QString error;
    auto backend = std::make_shared<RemoteBackend>(*RealtimeDatabaseAddress::parse(url, &error), url,
                                                   data.filePath(QStringLiteral("pending-writes.sqlite")));
    if (!runMainQueueUntil([&] { return backend->isConnected().value_or(false); }, 15000))
        return std::nullopt;
    const DatabaseReference root(backend, DatabasePath());
    const DatabaseReference route = root.child(QStringLiteral("bench/cpp/RecordList/route"));

    int answered = 0;
    QElapsedTimer timer;
    timer.start();
    for (int order = 1; order <= writes; ++order)
        route.childByAutoId().setValue(pointRecord(order), [&answered](std::optional<DatabaseError>) { ++answered; });
    if (!runMainQueueUntil([&] { return answered == writes; }, kClientTimeoutMs))
        return std::nullopt;
    Figures figures{timer.nsecsElapsed() / 1e9, 0};

    QList<double> trips;
    for (int round = 0; round < rounds; ++round) {
        bool done = false;
        timer.restart();
        root.child(QStringLiteral("bench/cpp/roundTrip")).setValue(round, [&done](std::optional<DatabaseError>) { done = true; });
        runMainQueueUntil([&] { return done; }, 30000);
        trips << timer.nsecsElapsed() / 1e6;
    }
    std::sort(trips.begin(), trips.end());
    figures.roundTripMs = trips.at(trips.size() / 2);
    bool removed = false;
    root.child(QStringLiteral("bench/cpp")).removeValue([&removed](std::optional<DatabaseError>) { removed = true; });
    runMainQueueUntil([&] { return removed; }, kClientTimeoutMs);
    return figures;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int writes = arguments.size() > 1 ? arguments[1].toInt() : 10000;
    const int rounds = arguments.size() > 2 ? arguments[2].toInt() : 50;
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        std::fprintf(stderr, "bench_remote_database: node is not installed\n");
        return 1;
    }

    const quint16 port = freePort();
    QProcess server;
    server.setProcessEnvironment(nodeEnvironment());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.start(QStringLiteral("node"), {QStringLiteral(TACHORA_PEERS_DIR "/database/node_modules/firebase-server/bin/firebase-server.js"),
                                          QStringLiteral("-p"), QString::number(port), QStringLiteral("-a"), QStringLiteral("127.0.0.1"),
                                          QStringLiteral("-n"), QStringLiteral("127.0.0.1:%1").arg(port)});
    if (!server.waitForStarted() || !waitForPort(port)) {
        std::fprintf(stderr, "bench_remote_database: firebase-server did not start (run scripts/setup)\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1?ns=bench").arg(port);
    const auto javaScript = runJavaScriptClient(url, writes, rounds);
    const auto ours = runOurClient(url, writes, rounds);
    server.terminate();
    server.waitForFinished();
    if (!javaScript || !ours) {
        std::fprintf(stderr, "bench_remote_database: a client did not finish\n");
        return 1;
    }

    const QJsonObject report{
        {"bench", "remote_database"},
        {"writes", writes},
        {"writesPerSecond", writes / ours->seconds},
        {"javaScriptWritesPerSecond", writes / javaScript->seconds},
        {"throughputRatio", javaScript->seconds / ours->seconds},
        {"roundTripMs", ours->roundTripMs},
        {"javaScriptRoundTripMs", javaScript->roundTripMs},
        {"roundTripRatio", javaScript->roundTripMs / ours->roundTripMs},
        {"goal", "throughputRatio >= 1 and roundTripRatio >= 1"},
    };
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}
