// The map screen while a route records, in the app launched offscreen as a user has it (past the
// first-run screens, location allowed), one fix at a time 22 m apart:
// - the recording step on the main thread, over 10 000 fixes: inside the timer, the fix handed
//   to the location service, everything the map screen does with it (readout, recorder, the
//   point record's write handed to the database, the line extended, the camera moved) and the
//   main-queue events that posts; not inside: the database's own thread, whose durable write
//   (committed and synced) is waited for after the timer, and whose latency from the fix to the
//   confirmation is printed as well;
// - the fix to the drawn frame, over 1 000 fixes: the same step and then the whole window
//   rendered by the software scene graph into an image.
// Median and worst of each. Goals: the step's median under 100 microseconds; the median fix to
// drawn frame under 8 ms.
//
// usage: bench_map_screen [FIXES] [FRAMES]   (default 10000 1000)
#include "../support/Figures.h"
#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowRenderer.h"
#include "speedometer/MapViewController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoalStepMedianUs = 100;
constexpr double kGoalFrameMs = 8;


CLLocation fixNumber(int index, const QDateTime &start)
{
    return CLLocation({47.0 + index * 2e-4, 15.4}, 5, 0, 22, start.addSecs(index));
}
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int fixes = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const int frames = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 1000;
    QTemporaryDir data;
    DataDirectory::setPath(data.path());
    AppDelegate delegate;
    MapViewController *map = MapScreenDriver::launchWithPromptsAnswered(delegate);
    if (!map || !MapScreenDriver::startRecording(map, QStringLiteral("Bench drive")))
        return 1;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    std::vector<double> stepUs, confirmedMs, frameMs;
    QElapsedTimer timer;
    const auto waitForStoredPoints = [map] {
        const int written = map->recorder().order();
        runMainQueueUntil([&] { return map->recorder().storedPointCount() >= written; }, 10000);
    };
    int index = 0;
    for (; index < fixes; ++index) {
        timer.start();
        LocationService::shared().deliver(fixNumber(index, start));
        QCoreApplication::processEvents();
        stepUs.push_back(timer.nsecsElapsed() / 1e3);
        waitForStoredPoints();
        confirmedMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    // The window only now, so that its own repaints stay out of the steps above.
    WindowRenderer renderer(AppContainer::shared().router().window());
    renderer.show();
    renderer.grab();
    for (; index < fixes + frames; ++index) {
        timer.start();
        LocationService::shared().deliver(fixNumber(index, start));
        QCoreApplication::processEvents();
        const QImage frame = renderer.view()->grabWindow();
        frameMs.push_back(timer.nsecsElapsed() / 1e6);
        waitForStoredPoints();
    }

    const Figures steps = figuresOf(stepUs);
    const Figures confirmed = figuresOf(confirmedMs);
    const Figures framesDrawn = figuresOf(frameMs);
    const bool met = steps.median < kGoalStepMedianUs && framesDrawn.median < kGoalFrameMs;
    std::printf("{\"bench\": \"map_screen\", \"fixes\": %d, \"points_stored\": %d, "
                "\"recording_step_main_thread_us\": {\"median\": %.1f, \"worst\": %.1f}, "
                "\"fix_to_confirmed_write_ms\": {\"median\": %.2f, \"worst\": %.2f}, "
                "\"fix_to_drawn_frame_ms\": {\"frames\": %d, \"median\": %.2f, \"worst\": %.2f}, "
                "\"goal\": \"recording step median under %.0f us on the main thread, median fix to frame under %.0f ms\", "
                "\"met\": %s}\n",
                fixes, map->recorder().storedPointCount(), steps.median, steps.worst, confirmed.median,
                confirmed.worst, frames, framesDrawn.median, framesDrawn.worst, kGoalStepMedianUs, kGoalFrameMs,
                met ? "true" : "false");
    return met ? 0 : 1;
}
