// The map's share of each GPS fix while a route records: the user position moves, following is
// switched off, a two-point segment is added (its renderer asked once) and the camera moves,
// with a MapItem attached and asking for tiles (from a tile server that cannot be reached, as
// offline). Then the cost of one repaint of the track, close up and with all of it framed.
// Prints the median and 99th percentile per fix, the repaint times and the peak memory.
// Goals: median under 20 microseconds per fix; a close-up repaint of a 100 000-segment track
// under 16 ms. The framed repaint strokes every segment and is printed without a goal (about
// 3 microseconds a segment on a 2-core build machine).
//
// usage: bench_map [FIXES]   (default 100000)
#include "platform/foundation/DataDirectory.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"
#include "platform/map/MKPolylineRenderer.h"
#include "platform/map/MapItem.h"
#include "platform/map/TileSource.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {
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

// A drive of about 14 m per second, winding gently so that segments point every way.
CLLocationCoordinate2D fixCoordinate(int index)
{
    const double along = index * 0.000125;
    return {41.0 + along * std::cos(index / 500.0) * 0.3, 28.9 + along * 0.2 + 0.002 * std::sin(index / 50.0)};
}

double peakMemoryMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double percentile(std::vector<double> values, double fraction)
{
    const auto at = values.begin() + qsizetype(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void recordFix(MKMapView &map, int index)
{
    const CLLocationCoordinate2D here = fixCoordinate(index);
    const CLLocationCoordinate2D before = fixCoordinate(index - 1);
    map.setUserLocation(CLLocation(here, 5, -1, 14, QDateTime()));
    map.setUserTrackingMode(MKMapView::TrackingNone);
    const CLLocationCoordinate2D segment[] = {here, before};
    map.addOverlay(MKPolyline::polylineWithCoordinates(segment, 2));
    map.setCamera(MKMapCamera::cameraLookingAtCenterCoordinate(here, before, 2000), true);
}

double repaintMilliseconds(MapItem &item)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int fixes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    QTemporaryDir data;
    DataDirectory::setPath(data.path());
    TileSource::shared().setStandardLayer({QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"), QString(), 19});

    RouteLineDelegate delegate;
    MKMapView map;
    map.setDelegate(&delegate);
    map.setShowsUserLocation(true);
    MapItem item;
    item.setSize(QSizeF(400, 800));
    item.setMapView(&map);

    std::vector<double> microseconds;
    microseconds.reserve(size_t(fixes));
    QElapsedTimer timer;
    for (int index = 1; index < fixes; ++index) {
        timer.start();
        recordFix(map, index);
        microseconds.push_back(timer.nsecsElapsed() / 1e3);
        QCoreApplication::processEvents(); // tile bookkeeping answered between fixes, as in the app
    }
    std::printf("per fix: median %.2f us, p99 %.2f us over %d fixes (goal: median under 20 us)\n",
                percentile(microseconds, 0.5), percentile(microseconds, 0.99), fixes - 1);

    std::printf("repaint close up with %lld segments: %.2f ms (goal: under 16 ms)\n",
                qlonglong(map.overlays().size()), repaintMilliseconds(item));
    MKMapRect track = MKMapRectNull;
    for (const MKOverlay *overlay : map.overlays())
        track = MKMapRectUnion(track, overlay->boundingMapRect());
    map.setVisibleMapRect(track, {50, 50, 50, 50}, false);
    std::printf("repaint of the whole track framed: %.2f ms\n", repaintMilliseconds(item));
    std::printf("peak memory: %.1f MB\n", peakMemoryMegabytes());
    return 0;
}
