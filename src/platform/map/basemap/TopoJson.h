#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <optional>

// Reads TopoJSON: shared arcs of longitude/latitude points (quantized and delta-encoded when the
// topology has a transform) and geometries that name the arcs they are made of, an arc walked
// backwards where its index is negative (~index).
namespace TopoJson {

// A ring or line as longitude (x) and latitude (y) in degrees.
using Path = QList<QPointF>;

struct Topology
{
    QList<Path> arcs;
    QJsonObject objects;
};

// The topology in `json`, its arcs decoded; nothing, with `error` set, when it is not one.
std::optional<Topology> decode(const QByteArray &json, QString *error);

// The arcs named by `indexes` joined into one path; an arc after the first starts where the one
// before ends, so its first point is not repeated. Indexes out of range are skipped.
Path join(const QJsonArray &indexes, const QList<Path> &arcs);

// Every polygon of a Polygon, MultiPolygon or GeometryCollection of them: its outer ring first,
// then its holes.
QList<QList<Path>> polygons(const QJsonObject &geometry, const QList<Path> &arcs);

// Each geometry of a GeometryCollection as the set of arcs it uses (by non-negative index).
QList<QList<int>> arcsPerGeometry(const QJsonObject &collection);

}
