// The offline basemap: reading the shipped world file (off the main thread in the app, so it
// only delays the first drawing of land) and drawing frames of a 400 x 800 view into an image at
// the zooms a user sees, over land and coast (western Europe, turned 30°), each zoom 40 frames
// panned a little. Goals: reading under 3 s, median frame under 8 ms and worst under 20 ms at
// every zoom, peak memory under 150 MB.
//
// usage: bench_basemap FILE   (third_party/basemap/countries-10m.json)
#include "../support/Figures.h"
#include "platform/map/MapViewport.h"
#include "platform/map/basemap/BasemapPainter.h"
#include "platform/map/basemap/BasemapReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {
constexpr int kFramesPerZoom = 40;
constexpr double kGoalReadSeconds = 3;
constexpr double kGoalMedianMs = 8;
constexpr double kGoalWorstMs = 20;
constexpr double kGoalMemoryMb = 150;
constexpr CLLocationCoordinate2D kCoast{43.3, -3.0}; // the Bay of Biscay's southern shore

MapViewport viewportAt(int zoom, int frame)
{
    const QSizeF size(400, 800);
    const double scale = 256.0 * std::exp2(zoom) / kMKMapSizeWorld;
    MKMapCamera camera;
    // A small circle of 40 view points, so the coast stays in view.
    const double angle = 2 * M_PI * frame / kFramesPerZoom;
    const MKMapPoint centre = MKMapPointForCoordinate(kCoast);
    camera.centerCoordinate = MKCoordinateForMapPoint(
        {centre.x + 40 * std::cos(angle) / scale, centre.y + 40 * std::sin(angle) / scale});
    camera.heading = 30;
    camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, camera.centerCoordinate.latitude, size.height());
    return MapViewport(camera, size);
}
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_basemap FILE\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const BasemapReader::Result result = BasemapReader::read(QString::fromLocal8Bit(argv[1]));
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    if (!result.basemap) {
        std::fprintf(stderr, "bench_basemap: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("read: %.2f s, %lld land polygons (goal under %.0f s)\n", readSeconds,
                static_cast<long long>(result.basemap->polygonCount()), kGoalReadSeconds);
    bool met = readSeconds < kGoalReadSeconds;

    QImage image(400, 800, QImage::Format_ARGB32_Premultiplied);
    for (int zoom : {0, 3, 6, 9, 12, 15}) {
        std::vector<double> frames;
        for (int frame = 0; frame < kFramesPerZoom; ++frame) {
            QPainter painter(&image);
            timer.restart();
            BasemapPainter::paint(&painter, viewportAt(zoom, frame), *result.basemap, 0);
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
        const Figures figures = figuresOf(frames);
        std::printf("zoom %2d: median %.2f ms, worst %.2f ms\n", zoom, figures.median, figures.worst);
        met = met && figures.median < kGoalMedianMs && figures.worst < kGoalWorstMs;
    }
    const double memory = peakMemoryMegabytes();
    std::printf("peak memory: %.0f MB (goal under %.0f MB)\n", memory, kGoalMemoryMb);
    met = met && memory < kGoalMemoryMb;
    std::printf("%s\n", met ? "goals met" : "goals NOT met");
    return met ? 0 : 1;
}
