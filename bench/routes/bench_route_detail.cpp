// The route detail's computation for one long route: reading the point records, the stable
// sort by Order, the positions, the distance and the track segments. Prints the median time of
// several runs in milliseconds as JSON. Goal: under 150 ms for 100 000 points.
#include "routes/RouteCoordinates.h"
#include "routes/RoutePoints.h"
#include "routes/RouteTrack.h"
#include "routes/SpeedFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Points a few metres to tens of metres apart, stored under keys in another order than Order.
QVariantMap longRoute(int points)
{
    QVariantMap route;
    for (int i = 0; i < points; ++i) {
        const int order = (i * 7919) % points + 1;
        const QString xy = QString::number(29.0 + order * 1e-4, 'g', 17) + u',' + QString::number(41.0 + (order % 7) * 5e-5, 'g', 17);
        route.insert(QStringLiteral("-N%1").arg(i, 8, 10, QLatin1Char('0')),
                     QVariantMap{{"Order", order}, {"Speed", QString::number(order % 120)},
                                 {"Time", "14.06.2024 08:15"}, {"XY", xy}, {"UnitLabel", "km/h"}});
    }
    return route;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int points = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const QVariant route = longRoute(points);
    std::vector<double> milliseconds;
    RouteTrack track;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        QList<DrawLine> drawLines = RoutePoints::parse(route);
        RoutePoints::sortByOrder(drawLines);
        track = RouteTrack::of(RouteCoordinates::of(drawLines));
        SpeedFigures::of(drawLines);
        milliseconds.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const QJsonObject result{{"points", points},
                             {"medianMilliseconds", milliseconds[milliseconds.size() / 2]},
                             {"goalMilliseconds", 150},
                             {"segments", track.segments.size()},
                             {"kilometres", track.kilometresText()}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
