#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPointF>
#include <optional>

// The arcs of a TopoJSON topology read straight from its text. The arcs are nearly all of a
// topology (3.5 of the 3.6 MB of the shipped basemap): as a JSON document they would take some
// 80 MB of small blocks for a moment, here they take the points they decode to.
namespace TopoJsonArcs {

using Path = QList<QPointF>;

// How a quantized topology's integers become degrees; a topology without one holds degrees.
struct Transform
{
    QPointF scale{1, 1};
    QPointF translate{0, 0};
    bool quantized = false;
};

// Where the value of the top-level member `key` of the JSON object `json` lies: its offset and
// length. None when `json` is not an object of that shape or has no such member.
struct Span
{
    qsizetype offset = 0;
    qsizetype length = 0;
};
std::optional<Span> topLevelMember(QByteArrayView json, QByteArrayView key);

// The arcs in `text`, an array of arcs each an array of positions ([x, y, ...]); quantized arcs
// hold their first position and then the step to each next one. None when `text` is not that.
std::optional<QList<Path>> parse(QByteArrayView text, const Transform &transform);

}
