/*
 * Decodes a topology in two passes: the bulky top-level arcs are cut out of the text and parsed by
 * TopoJsonArcs, while Qt's JSON parser reads what remains. Geometries hold arc indexes, not
 * points, so polygons() needs the decoded arcs to build rings through join(). arcsPerGeometry()
 * works on the indexes alone, which lets a caller find the arcs that geometries share.
 */
#include "TopoJson.h"

#include "TopoJsonArcs.h"

#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace TopoJson {
namespace {
TopoJsonArcs::Transform transformOf(const QJsonObject &topology)
{
    const QJsonObject transform = topology.value(QLatin1String("transform")).toObject();
    if (transform.isEmpty())
        return {};
    // A missing entry falls back to a scale of 1 or a translation of 0, which leaves that axis
    // unchanged.
    const QJsonArray scale = transform.value(QLatin1String("scale")).toArray();
    const QJsonArray translate = transform.value(QLatin1String("translate")).toArray();
    return {{scale.at(0).toDouble(1), scale.at(1).toDouble(1)},
            {translate.at(0).toDouble(), translate.at(1).toDouble()},
            true};
}

// The document without its arcs, which are read apart (TopoJsonArcs), and where they were.
struct Skeleton
{
    QJsonObject root;
    std::optional<TopoJsonArcs::Span> arcs;
};

std::optional<Skeleton> skeletonOf(const QByteArray &json, QString *error)
{
    const std::optional<TopoJsonArcs::Span> arcs = TopoJsonArcs::topLevelMember(json, "arcs");
    // An empty array takes the place of the arcs so that the text stays valid JSON:
    // {"arcs":[[[0,0]]],"objects":{}} becomes {"arcs":[],"objects":{}}. Qt then builds no value
    // for each coordinate.
    const QByteArray rest = arcs ? json.left(arcs->offset) + "[]" + json.mid(arcs->offset + arcs->length) : json;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(rest, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    return Skeleton{document.object(), arcs};
}

QList<Path> ringsOf(const QJsonArray &ringArcs, const QList<Path> &arcs)
{
    QList<Path> rings;
    for (const QJsonValue &ring : ringArcs)
        rings.append(join(ring.toArray(), arcs));
    return rings;
}

// Arc lists nest to different depths, two arrays for a Polygon and three for a MultiPolygon, so
// this descends until it meets numbers.
void collectArcs(const QJsonValue &value, QSet<int> &arcs)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectArcs(item, arcs);
    } else if (value.isDouble()) {
        const int index = value.toInt();
        // Both directions of an arc count as one: 2 and -3 each insert 2, since ~(-3) is 2.
        // Neighbours usually walk their common border in opposite directions.
        arcs.insert(index < 0 ? ~index : index);
    }
}
}

std::optional<Topology> decode(const QByteArray &json, QString *error)
{
    const std::optional<Skeleton> skeleton = skeletonOf(json, error);
    if (!skeleton)
        return std::nullopt;
    if (skeleton->root.value(QLatin1String("type")).toString() != QLatin1String("Topology") || !skeleton->arcs) {
        *error = QStringLiteral("not a TopoJSON topology");
        return std::nullopt;
    }
    // The span was measured in the full text, so it is applied to `json` and not to the shortened
    // copy. The view owns nothing and relies on `json` lasting through the parse.
    const QByteArrayView arcsText = QByteArrayView(json).sliced(skeleton->arcs->offset, skeleton->arcs->length);
    std::optional<QList<Path>> arcs = TopoJsonArcs::parse(arcsText, transformOf(skeleton->root));
    if (!arcs) {
        *error = QStringLiteral("not a TopoJSON topology: its \"arcs\" are not lists of [x, y] positions");
        return std::nullopt;
    }
    return Topology{std::move(*arcs), skeleton->root.value(QLatin1String("objects")).toObject()};
}

Path join(const QJsonArray &indexes, const QList<Path> &arcs)
{
    Path path;
    for (const QJsonValue &value : indexes) {
        const int index = value.toInt();
        const int arc = index < 0 ? ~index : index;
        if (arc >= arcs.size())
            continue;
        // A copy, because the arc may be walked again by another ring, perhaps the other way.
        Path points = arcs[arc];
        if (index < 0)
            std::reverse(points.begin(), points.end());
        // Done after any reversal, so that the point dropped is the one shared with the path so
        // far: A B C followed by C D gives A B C D.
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
        // Members may be collections themselves. Any other geometry type, or none, adds no
        // polygons.
        for (const QJsonValue &member : geometry.value(QLatin1String("geometries")).toArray())
            result.append(polygons(member.toObject(), arcs));
    }
    return result;
}

QList<QList<int>> arcsPerGeometry(const QJsonObject &collection)
{
    QList<QList<int>> result;
    for (const QJsonValue &member : collection.value(QLatin1String("geometries")).toArray()) {
        // A set, so an arc that one geometry names twice is listed once, and counting an arc over
        // the lists counts geometries.
        QSet<int> arcs;
        collectArcs(member.toObject().value(QLatin1String("arcs")), arcs);
        result.append(QList<int>(arcs.begin(), arcs.end()));
    }
    return result;
}

}
