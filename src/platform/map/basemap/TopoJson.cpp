#include "TopoJson.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace TopoJson {
namespace {
struct Transform
{
    QPointF scale{1, 1};
    QPointF translate{0, 0};
    bool quantized = false;
};

Transform transformOf(const QJsonObject &topology)
{
    const QJsonObject transform = topology.value(QLatin1String("transform")).toObject();
    if (transform.isEmpty())
        return {};
    const QJsonArray scale = transform.value(QLatin1String("scale")).toArray();
    const QJsonArray translate = transform.value(QLatin1String("translate")).toArray();
    return {{scale.at(0).toDouble(1), scale.at(1).toDouble(1)},
            {translate.at(0).toDouble(), translate.at(1).toDouble()},
            true};
}

// Quantized arcs hold the first position and then the step to each next one.
Path decodeArc(const QJsonArray &positions, const Transform &transform)
{
    Path path;
    path.reserve(positions.size());
    double x = 0, y = 0;
    for (const QJsonValue &value : positions) {
        const QJsonArray position = value.toArray();
        if (transform.quantized) {
            x += position.at(0).toDouble();
            y += position.at(1).toDouble();
            path.append({x * transform.scale.x() + transform.translate.x(),
                         y * transform.scale.y() + transform.translate.y()});
        } else {
            path.append({position.at(0).toDouble(), position.at(1).toDouble()});
        }
    }
    return path;
}

QList<Path> ringsOf(const QJsonArray &ringArcs, const QList<Path> &arcs)
{
    QList<Path> rings;
    for (const QJsonValue &ring : ringArcs)
        rings.append(join(ring.toArray(), arcs));
    return rings;
}

void collectArcs(const QJsonValue &value, QSet<int> &arcs)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectArcs(item, arcs);
    } else if (value.isDouble()) {
        const int index = value.toInt();
        arcs.insert(index < 0 ? ~index : index);
    }
}
}

std::optional<Topology> decode(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (root.value(QLatin1String("type")).toString() != QLatin1String("Topology")
        || !root.value(QLatin1String("arcs")).isArray()) {
        *error = QStringLiteral("not a TopoJSON topology");
        return std::nullopt;
    }
    const Transform transform = transformOf(root);
    Topology topology;
    topology.objects = root.value(QLatin1String("objects")).toObject();
    const QJsonArray arcs = root.value(QLatin1String("arcs")).toArray();
    topology.arcs.reserve(arcs.size());
    for (const QJsonValue &arc : arcs)
        topology.arcs.append(decodeArc(arc.toArray(), transform));
    return topology;
}

Path join(const QJsonArray &indexes, const QList<Path> &arcs)
{
    Path path;
    for (const QJsonValue &value : indexes) {
        const int index = value.toInt();
        const int arc = index < 0 ? ~index : index;
        if (arc >= arcs.size())
            continue;
        Path points = arcs[arc];
        if (index < 0)
            std::reverse(points.begin(), points.end());
        if (!path.isEmpty() && !points.isEmpty())
            points.removeFirst();
        path.append(points);
    }
    return path;
}

QList<QList<Path>> polygons(const QJsonObject &geometry, const QList<Path> &arcs)
{
    const QString type = geometry.value(QLatin1String("type")).toString();
    const QJsonArray geometryArcs = geometry.value(QLatin1String("arcs")).toArray();
    QList<QList<Path>> result;
    if (type == QLatin1String("Polygon")) {
        result.append(ringsOf(geometryArcs, arcs));
    } else if (type == QLatin1String("MultiPolygon")) {
        for (const QJsonValue &polygon : geometryArcs)
            result.append(ringsOf(polygon.toArray(), arcs));
    } else if (type == QLatin1String("GeometryCollection")) {
        for (const QJsonValue &member : geometry.value(QLatin1String("geometries")).toArray())
            result.append(polygons(member.toObject(), arcs));
    }
    return result;
}

QList<QList<int>> arcsPerGeometry(const QJsonObject &collection)
{
    QList<QList<int>> result;
    for (const QJsonValue &member : collection.value(QLatin1String("geometries")).toArray()) {
        QSet<int> arcs;
        collectArcs(member.toObject().value(QLatin1String("arcs")), arcs);
        result.append(QList<int>(arcs.begin(), arcs.end()));
    }
    return result;
}

}
