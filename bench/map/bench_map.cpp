// Frames of the map showing one long recorded line, as the map screen draws it, while the user
// pans (in a small circle, so the line stays in view): close up under the recording camera (turned to the course) and with the whole line
// framed. Inside each frame's timer: the pan, the events it posts, and the whole offscreen
// window rendered by the software scene graph into an image (ground, grid, tiles, the line
// layer, the markers); not inside: building the line, which grows one point per fix through
// MKMapView::extendPolyline beforehand, and the reduction of a zoom level, which runs off the
// main thread and is waited for after the first frame at a level (that frame, drawn from the
// exact line, is printed on its own). The line layer's picture for panning is drawn off the main
// thread too, but not waited for: the frames before it is ready stroke the lines themselves and
// are counted (they are the worst). Five runs of 60 frames each, median and worst over all.
// Goals: median frame under 8 ms close up and framed, peak memory under 100 MB. Run with
// 1000000 to see that a frame grows with what is in view, not with the line's length.
//
// usage: bench_map [SEGMENTS]   (default 100000)
#include "../support/Figures.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"
#include "platform/map/MKPolylineRenderer.h"
#include "platform/map/MapItem.h"
#include "platform/map/TileSource.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRuns = 5;
constexpr int kFramesPerRun = 60;
constexpr double kGoalFrameMs = 8;
constexpr double kGoalMemoryMb = 100;

class RouteLineDelegate : public MKMapViewDelegate
{
public:
    MKAnnotationView *viewForAnnotation(MKMapView *, MKAnnotation *) override { return nullptr; }
    MKOverlayRenderer *rendererForOverlay(MKMapView *, MKOverlay *overlay) override
    {
        auto *renderer = new MKPolylineRenderer(static_cast<MKPolyline *>(overlay));
        renderer->setStrokeColor(QColor(29, 25, 55));
        renderer->setLineWidth(4);
        return renderer;
    }
};

// A drive of about 14 m per second, winding so that segments point every way.
CLLocationCoordinate2D fixCoordinate(int index)
{
    const double along = index * 0.000125;
    return {41.0 + along * std::cos(index / 500.0) * 0.3, 28.9 + along * 0.2 + 0.002 * std::sin(index / 50.0)};
}


double frameMilliseconds(QQuickWindow &window, MKMapView &map, QPointF pan)
{
    QElapsedTimer timer;
    timer.start();
    map.rendererDidPan(pan.x(), pan.y());
    QCoreApplication::processEvents();
    const QImage frame = window.grabWindow();
    return timer.nsecsElapsed() / 1e6;
}

bool lineIsReduced(const MKMapView &map, const MKPolyline *line)
{
    const auto *renderer = dynamic_cast<const MKOverlayPathRenderer *>(map.rendererForOverlay(line));
    return renderer && renderer->lines([] {}).pyramid->isReduced();
}

struct Panning
{
    double firstFrameMs = 0;
    double reductionMs = 0;
    std::vector<double> frames;
};

// The first frame at this camera, the wait for its level's reduction, then the runs of a drag
// round a circle `radius` view points wide, each from the same camera.
Panning pan(QQuickWindow &window, MKMapView &map, const MKPolyline *line, double radius)
{
    Panning panning;
    const MKMapCamera start = map.camera();
    panning.firstFrameMs = frameMilliseconds(window, map, {});
    QElapsedTimer reduction;
    reduction.start();
    runMainQueueUntil([&] { return lineIsReduced(map, line); }, 600000);
    panning.reductionMs = reduction.nsecsElapsed() / 1e6;
    for (int run = 0; run < kRuns; ++run) {
        map.setCamera(start, false);
        for (int frame = 0; frame < kFramesPerRun; ++frame) {
            const double turn = 2 * M_PI * frame / kFramesPerRun;
            const double step = 2 * M_PI * radius / kFramesPerRun;
            panning.frames.push_back(frameMilliseconds(window, map, {step * std::cos(turn), step * std::sin(turn)}));
        }
    }
    return panning;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const int segments = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir data;
    DataDirectory::setPath(data.path());
    TileSource::shared().setStandardLayer({QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"), QString(), 19});

    RouteLineDelegate delegate;
    MKMapView map;
    map.setDelegate(&delegate);
    map.setShowsUserLocation(true);
    QQuickWindow window;
    window.resize(400, 800);
    MapItem item(window.contentItem());
    item.setSize(QSizeF(400, 800));
    item.setMapView(&map);

    const CLLocationCoordinate2D first[] = {fixCoordinate(0), fixCoordinate(1)};
    MKPolyline *line = MKPolyline::polylineWithCoordinates(first, 2);
    map.addOverlay(line);
    for (int index = 2; index <= segments; ++index)
        map.extendPolyline(line, fixCoordinate(index));
    const CLLocationCoordinate2D here = fixCoordinate(segments);
    map.setUserLocation(CLLocation(here, 5, -1, 14, QDateTime()));
    map.setCamera(MKMapCamera::cameraLookingAtCenterCoordinate(here, fixCoordinate(segments - 1), 2000), false);
    const Panning closeUp = pan(window, map, line, 100);
    map.setVisibleMapRect(line->boundingMapRect(), {50, 50, 50, 50}, false);
    const Panning framed = pan(window, map, line, 100);

    const Figures near = figuresOf(closeUp.frames);
    const Figures whole = figuresOf(framed.frames);
    const double memory = peakMemoryMegabytes();
    const bool met = near.median < kGoalFrameMs && whole.median < kGoalFrameMs && memory < kGoalMemoryMb;
    std::printf("{\"bench\": \"map\", \"segments\": %d, \"runs\": %d, \"frames_per_run\": %d, "
                "\"close_up_frame_ms\": {\"median\": %.2f, \"worst\": %.2f, \"first\": %.2f}, "
                "\"framed_frame_ms\": {\"median\": %.2f, \"worst\": %.2f, \"first\": %.2f}, "
                "\"reduction_off_main_thread_ms\": {\"close_up\": %.1f, \"framed\": %.1f}, \"peak_memory_mb\": %.1f, "
                "\"goal\": \"median frame under %.0f ms close up and framed, peak memory under %.0f MB\", \"met\": %s}\n",
                segments, kRuns, kFramesPerRun, near.median, near.worst, closeUp.firstFrameMs, whole.median, whole.worst,
                framed.firstFrameMs, closeUp.reductionMs, framed.reductionMs, memory, kGoalFrameMs, kGoalMemoryMb,
                met ? "true" : "false");
    return met ? 0 : 1;
}
