#include "BasemapReader.h"

#include "TopoJson.h"
#include "platform/map/MKMapPoint.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {
constexpr double kTurn = 360;

QList<MKMapPoint> toMapPoints(const TopoJson::Path &path)
{
    QList<MKMapPoint> points;
    points.reserve(path.size());
    for (const QPointF &lonLat : path)
        points.append(MKMapPointForCoordinate({lonLat.y(), lonLat.x()}));
    return points;
}

// Longitudes made continuous: a step of more than half a turn crosses the antimeridian, so it is
// taken the short way round. A shape across it then reaches past ±180°.
TopoJson::Path unwrapped(TopoJson::Path path)
{
    for (qsizetype i = 1; i < path.size(); ++i) {
        const double step = path[i].x() - path[i - 1].x();
        if (std::abs(step) > kTurn / 2)
            path[i].rx() -= std::round(step / kTurn) * kTurn;
    }
    return path;
}

TopoJson::Path shifted(TopoJson::Path path, double degrees)
{
    for (QPointF &point : path)
        point.rx() += degrees;
    return path;
}

// A ring around a pole ends a turn east or west of where it starts once unwrapped; closed
// through that pole it bounds the land between its coast and the pole.
TopoJson::Path closedThroughPole(TopoJson::Path ring)
{
    if (ring.size() < 2 || std::abs(ring.last().x() - ring.first().x()) < kTurn / 2)
        return ring;
    double latitudes = 0;
    for (const QPointF &point : ring)
        latitudes += point.y();
    const double pole = latitudes < 0 ? -90 : 90;
    ring.append({ring.last().x(), pole});
    ring.append({ring.first().x(), pole});
    return ring;
}

// The polygon's rings unwrapped, its holes moved to the outer ring's side of the antimeridian.
QList<TopoJson::Path> unwrappedPolygon(const QList<TopoJson::Path> &rings)
{
    QList<TopoJson::Path> result;
    for (const TopoJson::Path &ring : rings) {
        TopoJson::Path points = unwrapped(ring);
        if (!result.isEmpty() && !points.isEmpty())
            points = shifted(points, std::round((result.first().first().x() - points.first().x()) / kTurn) * kTurn);
        result.append(points);
    }
    return result;
}

// The shape, and where it reaches past one edge of the world, its copy a turn back, so that it
// shows at both edges.
QList<double> copyShifts(const QList<TopoJson::Path> &paths)
{
    double west = 0, east = 0;
    for (const TopoJson::Path &path : paths) {
        for (const QPointF &point : path) {
            west = std::min(west, point.x());
            east = std::max(east, point.x());
        }
    }
    QList<double> shifts{0};
    if (east > kTurn / 2)
        shifts.append(-kTurn);
    if (west < -kTurn / 2)
        shifts.append(kTurn);
    return shifts;
}

// Each land polygon, and its coast (the rings as the data has them, without the way through a
// pole), in map points.
void addLand(const QList<TopoJson::Path> &rings, QList<LandPolygon> &land, QList<QList<MKMapPoint>> &coasts)
{
    const QList<TopoJson::Path> polygon = unwrappedPolygon(rings);
    if (polygon.isEmpty() || polygon.first().size() < 4)
        return;
    for (double shift : copyShifts(polygon)) {
        LandPolygon copy;
        for (const TopoJson::Path &ring : polygon) {
            const TopoJson::Path moved = shifted(ring, shift);
            const TopoJson::Path closed = closedThroughPole(moved);
            const QList<MKMapPoint> coast = toMapPoints(moved);
            // A ring that goes round no pole is its coast: both share one list of points.
            copy.rings.append(closed.size() == moved.size() ? coast : toMapPoints(closed));
            coasts.append(coast);
        }
        land.append(std::move(copy));
    }
}

void addLand(const TopoJson::Topology &topology, QList<LandPolygon> &land, QList<QList<MKMapPoint>> &coasts)
{
    const QJsonObject object = topology.objects.value(QLatin1String("land")).toObject();
    for (const QList<TopoJson::Path> &rings : TopoJson::polygons(object, topology.arcs))
        addLand(rings, land, coasts);
}

// The arcs that two or more countries use: the borders between them, and nothing of the coast.
QList<QList<MKMapPoint>> bordersOf(const TopoJson::Topology &topology)
{
    const QJsonObject countries = topology.objects.value(QLatin1String("countries")).toObject();
    QHash<int, int> usersPerArc;
    for (const QList<int> &arcs : TopoJson::arcsPerGeometry(countries)) {
        for (int arc : arcs)
            ++usersPerArc[arc];
    }
    QList<QList<MKMapPoint>> borders;
    for (auto it = usersPerArc.cbegin(); it != usersPerArc.cend(); ++it) {
        if (it.value() < 2 || it.key() >= topology.arcs.size())
            continue;
        const TopoJson::Path border = unwrapped(topology.arcs[it.key()]);
        for (double shift : copyShifts({border}))
            borders.append(toMapPoints(shifted(border, shift)));
    }
    return borders;
}
}

namespace BasemapReader {

Result read(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString())};
    Result result = fromTopoJson(file.readAll());
    if (!result.basemap)
        result.error = QStringLiteral("%1: %2").arg(filePath, result.error);
    return result;
}

Result fromTopoJson(QByteArray json)
{
    QString error;
    std::optional<TopoJson::Topology> topology = TopoJson::decode(json, &error);
    json = QByteArray();
    if (!topology)
        return {nullptr, error};
    QList<LandPolygon> land;
    QList<QList<MKMapPoint>> coasts;
    addLand(*topology, land, coasts);
    if (land.isEmpty())
        return {nullptr, QStringLiteral("the topology has no \"land\" polygons")};
    QList<QList<MKMapPoint>> borders = bordersOf(*topology);
    // The basemap builds its lines' zoom levels: the arcs they came from are gone by then.
    topology.reset();
    return {std::make_shared<const Basemap>(std::move(land), coasts, std::move(borders)), {}};
}

}
