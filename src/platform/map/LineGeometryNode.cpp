/*
 * Keeps line chunks as triangle nodes in the coordinates of an anchor viewport and attaches those
 * that are visible. setLines() first checks whether the anchor and the pyramids still hold, then
 * attaches cached or newly built nodes, and last sets the matrix that carries the anchor's
 * coordinates to the current camera. Detached chunk nodes stay in the cache, so this class deletes
 * them itself.
 */
#include "LineGeometryNode.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QVector2D>

LineGeometryNode::~LineGeometryNode()
{
    // Detaches the children before deleting them, and also frees cached nodes that are not
    // attached at the moment.
    forget();
}

void LineGeometryNode::setLines(const MapLines &lines)
{
    QList<std::shared_ptr<const LinePyramid>> pyramids;
    for (const MapLines::Stroke &stroke : lines.strokes)
        pyramids.append(stroke.lines.pyramid);
    // Pyramids are compared by address. LinePyramid::extended() returns another object, so its
    // chunks are all built anew, even those it shares with the old one.
    if (!sameProjection(lines.viewport) || pyramids != m_pyramids) {
        forget();
        m_anchor = lines.viewport;
        m_pyramids = pyramids;
    }
    // removeChildNode() does not delete: chunk nodes wait in m_chunks for their next use, while
    // the tails are freed just below.
    while (QSGNode *child = firstChild())
        removeChildNode(child);
    qDeleteAll(m_tails);
    m_tails.clear();
    for (const MapLines::Stroke &stroke : lines.strokes) {
        lines.forEachVisibleRun(stroke, [&](const QList<MKMapPoint> &run, const LineChunk *chunk) {
            QSGGeometryNode *node = chunk ? m_chunks.value(chunk) : nullptr;
            if (!node) {
                node = built(run, stroke);
                if (chunk)
                    m_chunks.insert(chunk, node);
                else
                    m_tails.append(node);
            }
            appendChildNode(node);
        });
    }
    // The anchor's centre is drawn where the current camera puts it.
    const QPointF shift = lines.viewport.pointForMapPoint(m_anchor->center()) - m_anchor->pointForMapPoint(m_anchor->center());
    // If the anchor's centre was at x 200 and the camera now puts it at 170, the whole node moves
    // by -30 and no vertex changes.
    QMatrix4x4 move;
    move.translate(float(shift.x()), float(shift.y()));
    setMatrix(move);
}

bool LineGeometryNode::sameProjection(const MapViewport &viewport) const
{
    // The centre is left out on purpose, as the matrix takes care of panning. Without an anchor
    // the result is false, so setLines() sets one before built() reads it.
    return m_anchor && m_anchor->scale() == viewport.scale() && m_anchor->camera().heading == viewport.camera().heading
        && m_anchor->size() == viewport.size();
}

void LineGeometryNode::forget()
{
    while (QSGNode *child = firstChild())
        removeChildNode(child);
    qDeleteAll(m_chunks);
    m_chunks.clear();
    qDeleteAll(m_tails);
    m_tails.clear();
    m_pyramids.clear();
}

// Each segment a quad of the line's width, in view points under the anchor camera; a single
// point a square.
QSGGeometryNode *LineGeometryNode::built(const QList<MKMapPoint> &run, const MapLines::Stroke &stroke) const
{
    QList<QVector2D> at;
    at.reserve(run.size());
    for (const MKMapPoint &point : run)
        at.append(QVector2D(m_anchor->pointForMapPoint(point)));
    // The second point gives the lone one a segment; with the ends added below, a width of 4 makes
    // a shape of 4.01 by 4.
    if (at.size() == 1)
        at.append(at.first() + QVector2D(0.01f, 0));
    const float half = float(stroke.width / 2);
    // Two triangles per segment: a chunk of 64 points has 63 segments and 378 vertices.
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), int(6 * (at.size() - 1)));
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    QSGGeometry::Point2D *vertex = geometry->vertexDataAsPoint2D();
    for (qsizetype index = 1; index < at.size(); ++index) {
        const QVector2D from = at[index - 1];
        const QVector2D to = at[index];
        // Repeated points have no direction to normalise, so they are drawn along x.
        const QVector2D along = (to - from).length() > 0 ? (to - from).normalized() : QVector2D(1, 0);
        const QVector2D side = QVector2D(-along.y(), along.x()) * half;
        // Each quad reaches half a width past both ends, so neighbouring quads overlap and leave
        // no notch at a bend.
        const QVector2D corners[] = {from + side - along * half, from - side - along * half, to + side + along * half,
                                     to + side + along * half, from - side - along * half, to - side + along * half};
        for (const QVector2D &corner : corners)
            (vertex++)->set(corner.x(), corner.y());
    }
    auto *material = new QSGFlatColorMaterial;
    material->setColor(stroke.color);
    auto *node = new QSGGeometryNode;
    node->setGeometry(geometry);
    node->setMaterial(material);
    // Deleting the node frees its geometry and material with it.
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}
