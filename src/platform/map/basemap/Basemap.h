#pragma once

#include "platform/map/LinePyramid.h"
#include "platform/map/MKMapRect.h"

#include <QList>
#include <memory>

// One piece of land in Web-Mercator map points: its outer ring first, then its holes, and the
// rectangle that holds it.
struct LandPolygon
{
    QList<QList<MKMapPoint>> rings;
    MKMapRect bounds = MKMapRectNull;
};

// The offline world map, ready to draw at any scale: land as filled polygons, and coastlines and
// country borders as lines cut into chunks, each kept exact and reduced for the world's smaller
// scales. The polygons and chunks are found by their bounding rectangles. Never changed once
// made, so any thread may read it.
class Basemap
{
public:
    // The reduced land serves scales up to 2^level view points per map point, one level every two
    // tile zoom levels from the whole world (zoom 0, 2^-20) to zoom 8; closer scales draw the
    // exact land, whose detail the data never exceeds there.
    static constexpr int kCoarsestLandLevel = -20;
    static constexpr int kFinestLandLevel = -12;
    static constexpr int kLandLevelStep = 2;

    Basemap(QList<LandPolygon> land, const QList<QList<MKMapPoint>> &coasts, const QList<QList<MKMapPoint>> &borders);

    // The land polygons to draw at `scale` that reach into `rect`.
    QList<const LandPolygon *> landIn(const MKMapRect &rect, double scale) const;
    // Whether `point` is on land (the exact polygons, holes excluded).
    bool isLand(MKMapPoint point) const;
    const QList<LineChunk> &coastlinesForScale(double scale) const;
    const QList<LineChunk> &bordersForScale(double scale) const;
    qsizetype polygonCount() const { return m_land.front().size(); }

private:
    // Lines at one level of detail; an unreduced pyramid is their chunks with bounds.
    using Lines = std::shared_ptr<const LinePyramid>;

    // The index into the levels below that serves `scale`.
    static size_t levelIndexForScale(double scale);

    // Each [0] exact, then one entry per level from the finest to the coarsest.
    std::vector<QList<LandPolygon>> m_land;
    std::vector<Lines> m_coastlines;
    std::vector<Lines> m_borders;
};
