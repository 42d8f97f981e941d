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

// The offline world map, ready to draw at any scale: land as filled polygons, kept exact and
// reduced for the world's smaller scales, and coastlines and country borders as line pyramids.
// The polygons are found by their bounding rectangles. Never changed once made, so any thread
// may read it.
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
    const LinePyramid &coastlines() const { return *m_coastlines; }
    const LinePyramid &borders() const { return *m_borders; }
    qsizetype polygonCount() const { return m_levels.front().size(); }

private:
    const QList<LandPolygon> &landForScale(double scale) const;

    // [0] the exact land, then one entry per level from the finest to the coarsest.
    std::vector<QList<LandPolygon>> m_levels;
    std::shared_ptr<const LinePyramid> m_coastlines;
    std::shared_ptr<const LinePyramid> m_borders;
};
