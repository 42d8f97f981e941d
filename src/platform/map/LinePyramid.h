#pragma once

#include "MKMapRect.h"

#include <QList>
#include <memory>
#include <vector>

// A short run of consecutive points of one drawn line and the area it covers: the unit that is
// culled against the view and stroked in one go. Consecutive chunks of a line share their
// meeting point, so they draw the line without a gap.
struct LineChunk
{
    QList<MKMapPoint> points;
    MKMapRect bounds = MKMapRectNull;
};

// The lines of one renderer made ready for drawing at every zoom level. Polylines that meet end
// to start are joined into one run (a route's segments are drawn as one line). Each run is kept
// exact and reduced for each zoom level, every level from the one finer than it, so a level
// costs what its points cost. A level serves the scales up to 2^level view points per map point;
// each reduction step drops points within a quarter of a view point at that scale, and the steps
// from the exact line down to any level add up to less than half a view point. The pyramid is
// never changed once made: a line that grows is given a new pyramid that shares the old chunks.
class LinePyramid
{
public:
    // Points per chunk: the raster stroker slows down far faster than linearly with the points of
    // one path, and a chunk is also the grain of culling.
    static constexpr qsizetype kChunkPoints = 64;
    // Scales above 2^kFinestLevel (closer than the recording camera ever comes) draw exact lines.
    static constexpr int kFinestLevel = 2;
    // 2^-28 view points per map point puts the whole world in one view point.
    static constexpr int kCoarsestLevel = -28;

    // The level that serves `scale`, or kFinestLevel + 1 for the exact lines.
    static int levelForScale(double scale);

    // `polylines` (the map points of each, in drawing order) joined and, with `reduce`, reduced
    // for every level; without it only the exact lines, quickly, for the moment until the
    // reduced ones are ready.
    static std::shared_ptr<const LinePyramid> build(const QList<QList<MKMapPoint>> &polylines, bool reduce);
    // This exact pyramid, built from `polylines`, reduced for every level; the exact chunks are
    // shared with it, not copied.
    std::shared_ptr<const LinePyramid> withReductions(const QList<QList<MKMapPoint>> &polylines) const;
    // This pyramid with `tail` added at the end of its last line; `tail` starts with the point
    // the line ends at. Only the tail is reduced.
    std::shared_ptr<const LinePyramid> extended(const QList<MKMapPoint> &tail) const;

    // The chunks to draw at `scale`.
    const QList<LineChunk> &chunksForScale(double scale) const;
    // How many polylines went into the pyramid, and how many points of the last of them.
    qsizetype polylineCount() const { return m_polylineCount; }
    qsizetype lastPolylinePoints() const { return m_lastPolylinePoints; }
    bool isReduced() const { return m_levels.size() > 1; }

private:
    void appendRun(const QList<MKMapPoint> &run, bool continuesLastRun);
    // The reduced levels of appendRun alone; the run's exact chunks begin at `exactStart`.
    void appendReductions(const QList<MKMapPoint> &run, bool continuesLastRun, qsizetype exactStart);
    // How many chunks a run of `points` points makes (appendPoints, not continuing one).
    static qsizetype chunkCount(qsizetype points);

    // [0] the exact lines, then one entry per level from kFinestLevel down to kCoarsestLevel.
    std::vector<QList<LineChunk>> m_levels;
    qsizetype m_polylineCount = 0;
    qsizetype m_lastPolylinePoints = 0;
};
