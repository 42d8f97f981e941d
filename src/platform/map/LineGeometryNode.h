#pragma once

#include "MapLines.h"

#include <QHash>
#include <QSGTransformNode>
#include <memory>
#include <optional>

class QSGGeometryNode;

// The line layer's node for GPU scene graphs. Each chunk becomes triangles once, in view points
// of the camera it was first seen under, and is reused for as long as the scale, heading and view
// size stay: panning only moves this node. Only the chunks in view are attached; the exact tail
// of a growing line is built anew each frame.
class LineGeometryNode : public QSGTransformNode
{
public:
    ~LineGeometryNode() override;

    void setLines(const MapLines &lines);

private:
    bool sameProjection(const MapViewport &viewport) const;
    void forget();
    QSGGeometryNode *built(const QList<MKMapPoint> &run, const MapLines::Stroke &stroke) const;

    std::optional<MapViewport> m_anchor;
    // Built chunks by address: a pyramid is never changed, so its chunks stay where they are
    // while the pyramids drawn are held here; other pyramids start afresh.
    QHash<const LineChunk *, QSGGeometryNode *> m_chunks;
    QList<std::shared_ptr<const LinePyramid>> m_pyramids;
    QList<QSGGeometryNode *> m_tails;
};
