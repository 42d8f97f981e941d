// Importing a long GPX track: a file of about 200 MB (1.5 million track points a second and
// 20 m apart, each with its time and speed) is written into a temporary folder first, not
// timed. Then, several times, a fresh process of `tachora --data-dir DIR import FILE` on a fresh
// data directory: inside the timer, the whole command from its start to its end (the launch,
// reading the file and storing every record and the summary in the embedded database); its
// peak resident memory, as the system counts it for the ended process. Median and worst of each.
// Goal: a peak under 100 MB, whatever the file's length (the reader holds one track point, the
// store two batches of records).
//
// usage: bench_import [MEGABYTES] [RUNS]   (default 200 3)
#include "../support/Figures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr double kGoalPeakMb = 100;

// A drive turning every 5 000 points; the number of points written.
qint64 writeTrack(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    file.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\" "
               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n <trk><name>Long drive</name><trkseg>\n");
    const qint64 start = QDateTime(QDate(2024, 6, 14), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    double latitude = 45;
    double longitude = 13;
    qint64 points = 0;
    while (file.size() < bytes) {
        QByteArray chunk;
        for (int i = 0; i < 1000; ++i, ++points) {
            const double heading = double(points / 5000) * 0.7;
            latitude += 0.00018 * std::cos(heading);
            longitude += 0.00025 * std::sin(heading);
            if (latitude > 60 || latitude < 30)
                latitude = 45;
            const QString time = QDateTime::fromSecsSinceEpoch(start + points, Qt::UTC).toString(Qt::ISODate);
            chunk += QStringLiteral("  <trkpt lat=\"%1\" lon=\"%2\"><time>%3</time><extensions><speed>%4</speed>"
                                    "</extensions></trkpt>\n")
                         .arg(latitude, 0, 'f', 6)
                         .arg(longitude, 0, 'f', 6)
                         .arg(time)
                         .arg(20 + points % 17)
                         .toUtf8();
        }
        file.write(chunk);
    }
    file.write(" </trkseg></trk>\n</gpx>\n");
    return points;
}

struct ImportRun
{
    double milliseconds = 0;
    double peakMb = 0;
    int status = -1;
};

// Runs the import as its own process and waits for it, with the system's account of its memory.
ImportRun runImport(const QString &dataDirectory, const QString &file)
{
    const QByteArray program = QByteArrayLiteral(TACHORA_APP);
    const QByteArray data = dataDirectory.toLocal8Bit();
    const QByteArray track = file.toLocal8Bit();
    char *const arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>("--data-dir"),
                               const_cast<char *>(data.constData()), const_cast<char *>("import"),
                               const_cast<char *>(track.constData()), nullptr};
    ImportRun run;
    // The command's own output and log stay out of the benchmark's line.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.constData(), &quiet, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.milliseconds = timer.nsecsElapsed() / 1e6;
    run.peakMb = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const double megabytes = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 200;
    const int runs = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("long.gpx"));
    const qint64 points = writeTrack(file, qint64(megabytes * 1000 * 1000));
    if (points < 0) {
        std::fprintf(stderr, "bench_import: cannot write %s\n", qPrintable(file));
        return 1;
    }

    std::vector<double> milliseconds, peaks;
    for (int run = 0; run < runs; ++run) {
        const QTemporaryDir data;
        const ImportRun imported = runImport(data.path(), file);
        if (imported.status != 0) {
            std::fprintf(stderr, "bench_import: the import failed (status %d)\n", imported.status);
            return 1;
        }
        milliseconds.push_back(imported.milliseconds);
        peaks.push_back(imported.peakMb);
    }
    const Figures time = figuresOf(milliseconds);
    const Figures peak = figuresOf(peaks);
    const bool met = peak.worst < kGoalPeakMb;
    std::printf("{\"bench\": \"import\", \"file_mb\": %.0f, \"points\": %lld, \"runs\": %d, "
                "\"import_ms\": {\"median\": %.0f, \"worst\": %.0f}, \"peak_mb\": {\"median\": %.0f, \"worst\": %.0f}, "
                "\"goal\": \"peak under %.0f MB\", \"met\": %s}\n",
                double(QFile(file).size()) / 1e6, static_cast<long long>(points), runs, time.median, time.worst,
                peak.median, peak.worst, kGoalPeakMb, met ? "true" : "false");
    return met ? 0 : 1;
}
