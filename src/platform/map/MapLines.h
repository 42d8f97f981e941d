#pragma once

#include "MapViewport.h"
#include "ReducedLines.h"

#include <QColor>
#include <QList>
#include <functional>

// What the line layer draws in one frame: each path renderer's lines in its colour and width,
// seen through the viewport.
struct MapLines
{
    struct Stroke
    {
        QColor color;
        double width = 1;
        ReducedLines::Frame lines;
    };

    // Until a stroke's lines are reduced, their points closer than this many view points to the
    // previous one drawn are left out, within the quarter view point of one reduction step.
    static constexpr double kThinningStep = 0.25;

    MapViewport viewport;
    QList<Stroke> strokes;

    // Calls `draw` with every run of points of `stroke` that reaches into view, or within
    // `margin` view points of it, at most LinePyramid::kChunkPoints long; `chunk` is the
    // pyramid's chunk, or null for a piece that changes from frame to frame: the exact tail, or
    // lines not yet reduced, thinned for the frame's scale.
    void forEachVisibleRun(const Stroke &stroke,
                           const std::function<void(const QList<MKMapPoint> &run, const LineChunk *chunk)> &draw,
                           double margin = 0) const;
};
