// Frame rendering cost of the packaged animations at the sizes the screens show them.
// Frames are rendered on the main thread, so one frame must fit well inside a 60 Hz frame
// time (16.7 ms) at a phone's full-screen pixel size.
//
//     bench_lottie_render [rounds]
//
// Prints one JSON object per animation: milliseconds per frame (mean and worst) and whether
// the mean meets the goal.

#include "platform/media/LottieAnimation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {
constexpr double kFrameBudgetMs = 16.7;

struct Case
{
    const char *name;
    QSize size;
};

QJsonObject measure(const Case &item, int rounds)
{
    auto animation = LottieAnimation::named(QString::fromLatin1(item.name));
    double totalMs = 0;
    double worstMs = 0;
    int rendered = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int frame = 0; frame < animation->frameCount(); ++frame) {
            QElapsedTimer clock;
            clock.start();
            const QImage image = animation->renderFrame(frame, item.size);
            const double ms = clock.nsecsElapsed() / 1e6;
            totalMs += ms;
            worstMs = qMax(worstMs, ms);
            ++rendered;
        }
    }
    const double meanMs = totalMs / rendered;
    return {{"animation", item.name},
            {"width", item.size.width()},
            {"height", item.size.height()},
            {"frames", rendered},
            {"meanMs", meanMs},
            {"worstMs", worstMs},
            {"withinFrameBudget", meanMs <= kFrameBudgetMs}};
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    // The splash fills a 1170 x 2532 phone screen; the recording dot sits in a small panel.
    const Case cases[] = {{"sp_N", QSize(1170, 2532)}, {"record", QSize(180, 180)}};
    for (const Case &item : cases)
        std::printf("%s\n", QJsonDocument(measure(item, rounds)).toJson(QJsonDocument::Compact).constData());
    return 0;
}
