#include "BasemapReader.h"

#include "TopoJson.h"
#include "platform/map/MKMapPoint.h"

#include <QFile>
#include <QHash>

namespace {
QList<MKMapPoint> toMapPoints(const TopoJson::Path &path)
{
    QList<MKMapPoint> points;
    points.reserve(path.size());
    for (const QPointF &lonLat : path)
        points.append(MKMapPointForCoordinate({lonLat.y(), lonLat.x()}));
    return points;
}

QList<LandPolygon> landOf(const TopoJson::Topology &topology)
{
    QList<LandPolygon> land;
    const QJsonObject object = topology.objects.value(QLatin1String("land")).toObject();
    for (const QList<TopoJson::Path> &rings : TopoJson::polygons(object, topology.arcs)) {
        LandPolygon polygon;
        for (const TopoJson::Path &ring : rings)
            polygon.rings.append(toMapPoints(ring));
        if (!polygon.rings.isEmpty() && polygon.rings.first().size() >= 4)
            land.append(std::move(polygon));
    }
    return land;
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
        if (it.value() >= 2 && it.key() < topology.arcs.size())
            borders.append(toMapPoints(topology.arcs[it.key()]));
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

Result fromTopoJson(const QByteArray &json)
{
    QString error;
    const std::optional<TopoJson::Topology> topology = TopoJson::decode(json, &error);
    if (!topology)
        return {nullptr, error};
    QList<LandPolygon> land = landOf(*topology);
    if (land.isEmpty())
        return {nullptr, QStringLiteral("the topology has no \"land\" polygons")};
    return {std::make_shared<const Basemap>(std::move(land), bordersOf(*topology)), {}};
}

}
