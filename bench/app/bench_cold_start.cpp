// Cold start of the window app: a fresh process of `tachora --data-dir DIR` on the offscreen
// platform, with a data directory already past the first-run screens (one `tachora routes` run
// first, not timed). Inside the timer: from starting the process to the app's log line of its
// window's first frame (the splash), which the window command writes when asked through
// QT_LOGGING_RULES; not inside: stopping the process afterwards. Seven runs, median and worst.
// Goal: under 500 ms.
//
// usage: bench_cold_start [RUNS]   (default 7)
#include "../support/Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr double kGoalMs = 500;
const QString kFirstFrame = QStringLiteral("first frame");

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tachora.window.info=true"));
    return environment;
}

// Milliseconds to the first frame, or a negative figure when none came.
double startToFirstFrame(const QString &dataDirectory)
{
    QProcess app;
    app.setProcessEnvironment(offscreen());
    app.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    app.start(QStringLiteral(TACHORA_APP), {QStringLiteral("--data-dir"), dataDirectory});
    QByteArray log;
    double milliseconds = -1;
    while (app.waitForReadyRead(10000) || app.state() == QProcess::Running) {
        log += app.readAll();
        if (log.contains(kFirstFrame.toUtf8())) {
            milliseconds = timer.nsecsElapsed() / 1e6;
            break;
        }
        if (timer.elapsed() > 10000)
            break;
    }
    app.kill();
    app.waitForFinished();
    return milliseconds;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QTemporaryDir data;
    QProcess firstRun;
    firstRun.setProcessEnvironment(offscreen());
    firstRun.start(QStringLiteral(TACHORA_APP), {QStringLiteral("--data-dir"), data.path(), QStringLiteral("routes")});
    if (!firstRun.waitForFinished(60000) || firstRun.exitCode() != 0)
        return 1;

    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const double started = startToFirstFrame(data.path());
        if (started < 0) {
            std::fprintf(stderr, "the app showed no first frame\n");
            return 1;
        }
        milliseconds.push_back(started);
    }
    const Figures start = figuresOf(milliseconds);
    std::printf("{\"bench\": \"cold_start\", \"runs\": %d, \"start_to_first_frame_ms\": {\"median\": %.0f, \"worst\": %.0f}, "
                "\"goal\": \"median under %.0f ms\", \"met\": %s}\n",
                runs, start.median, start.worst, kGoalMs, start.median < kGoalMs ? "true" : "false");
    return 0;
}
