// The photo picker's thumbnails over a folder of large camera photos: what one costs to decode,
// how long a folder of them takes through the loader, how long the main thread is ever
// kept from its event loop meanwhile, and what a second look (from the memory cache) costs.
// Goals: a 12-megapixel JPEG's thumbnail within 60 ms; the main thread never held longer than
// a frame and a half (25 ms), however many thumbnails are under way.
//
//     bench_thumbnails [photos]
//
// Prints one JSON object.

#include "../support/Figures.h"
#include "platform/media/picker/ThumbnailCache.h"
#include "platform/media/picker/ThumbnailDecoder.h"
#include "platform/media/picker/ThumbnailLoader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
constexpr QSize PhotoSize{4000, 3000};
constexpr QSize TileBound{260, 260};
constexpr double DecodeGoalMs = 60;
constexpr double MainThreadGoalMs = 25;

// Busy enough that the JPEG is of a camera photo's size, not a flat colour's.
void writePhoto(const QString &path, int seed)
{
    QImage photo(PhotoSize, QImage::Format_RGB32);
    QPainter painter(&photo);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(random.bounded(PhotoSize.width()), random.bounded(PhotoSize.height()), 40 + random.bounded(400),
                         40 + random.bounded(400), QColor::fromRgb(random.generate()));
    painter.end();
    photo.save(path, "JPEG", 90);
}

std::vector<double> decodeEach(const QStringList &photos)
{
    std::vector<double> costs;
    for (const QString &path : photos) {
        QElapsedTimer clock;
        clock.start();
        ThumbnailDecoder::decode(path, TileBound);
        costs.push_back(clock.nsecsElapsed() / 1e6);
    }
    return costs;
}

struct Pass
{
    double wallMs = 0;
    double longestMainThreadGapMs = 0;
};

// Asks for every thumbnail at once, as a grid does, and waits on the event loop for all.
Pass requestAll(ThumbnailLoader &loader, const QStringList &photos)
{
    int finished = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : photos)
        loader.load(path, TileBound, [&finished](const ThumbnailCache::Thumbnail &) { ++finished; });
    Pass pass;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        pass.longestMainThreadGapMs = qMax(pass.longestMainThreadGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticks.start(5);
    while (finished < photos.size())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    pass.wallMs = clock.nsecsElapsed() / 1e6;
    return pass;
}
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 24;
    QTemporaryDir folder;
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        photos << folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
        writePhoto(photos.back(), i);
    }
    const Figures decode = figuresOf(decodeEach(photos));
    ThumbnailCache cache;
    ThumbnailLoader loader({}, cache);
    const Pass first = requestAll(loader, photos);
    const Pass again = requestAll(loader, photos);
    const QJsonObject result{{"photos", count},
                             {"decodeMedianMs", decode.median},
                             {"decodeWorstMs", decode.worst},
                             {"decodeWithinGoal", decode.median <= DecodeGoalMs},
                             {"allThumbnailsMs", first.wallMs},
                             {"longestMainThreadGapMs", first.longestMainThreadGapMs},
                             {"mainThreadWithinGoal", first.longestMainThreadGapMs <= MainThreadGoalMs},
                             {"fromCacheMs", again.wallMs},
                             {"peakMemoryMB", peakMemoryMegabytes()}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
