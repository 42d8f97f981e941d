// Peak memory of replaying a day-long NMEA log: the replay reads the file as it plays, so a
// 200 MB log must need no more memory than a short one (goal: peak resident size under 64 MB).
// The log is generated at run time into a temporary folder with our own NMEA writer.
#include "../support/ProcessMemory.h"
#include "platform/foundation/Clock.h"
#include "platform/location/nmea/NmeaWriter.h"
#include "platform/location/sources/FixSourceFactory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr qint64 kLogBytes = 200LL * 1024 * 1024;
constexpr double kGoalMegabytes = 64;

// A drive of one fix a second, written a thousand epochs at a time.
qint64 writeLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const QDateTime start(QDate(2024, 6, 14), QTime(0, 0), Qt::UTC);
    qint64 fixes = 0;
    while (file.size() < kLogBytes) {
        QList<CLLocation> batch;
        for (int i = 0; i < 1000; ++i, ++fixes) {
            const double step = double(fixes % 100000) * 1e-5;
            batch.append(CLLocation({47.0 + step, 15.4 + step}, 4.5, 45.0, 13.9, start.addSecs(fixes)));
        }
        file.write(NmeaWriter::write(batch));
    }
    return fixes;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("day.nmea"));
    const qint64 written = writeLog(path);
    if (written < 0) {
        std::fprintf(stderr, "bench_replay_memory: cannot write %s\n", qPrintable(path));
        return 1;
    }
    ProcessMemory::resetPeak(); // the log's writing does not count
    const double before = ProcessMemory::peakMegabytes();

    QElapsedTimer timer;
    timer.start();
    FixSourceFactory::Result made = FixSourceFactory::make(QStringLiteral("nmea:") + path, 0);
    if (!made.source) {
        std::fprintf(stderr, "bench_replay_memory: %s\n", qPrintable(made.error));
        return 1;
    }
    qint64 delivered = 0;
    QObject::connect(made.source.get(), &FixSource::fixAvailable, [&delivered] { ++delivered; });
    QObject::connect(made.source.get(), &FixSource::finished, &app, &QCoreApplication::quit);
    made.source->start();
    QCoreApplication::exec();
    Clock::useRealTime();

    const double peak = ProcessMemory::peakMegabytes();
    const QJsonObject figures{
        {QStringLiteral("bench"), QStringLiteral("nmea replay memory")},
        {QStringLiteral("logMegabytes"), double(QFileInfo(path).size()) / (1024 * 1024)},
        {QStringLiteral("fixesWritten"), written},
        {QStringLiteral("fixesReplayed"), delivered},
        {QStringLiteral("seconds"), timer.elapsed() / 1000.0},
        {QStringLiteral("residentBeforeMegabytes"), before},
        {QStringLiteral("peakMegabytes"), peak},
        {QStringLiteral("goalPeakMegabytes"), kGoalMegabytes},
        {QStringLiteral("met"), peak >= 0 && peak < kGoalMegabytes && delivered == written},
    };
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return 0;
}
