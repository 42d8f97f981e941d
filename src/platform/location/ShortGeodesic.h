#pragma once

#include "CLLocationCoordinate2D.h"

#include <optional>

// The geodesic distance between two close positions on the WGS84 ellipsoid, in metres, from the
// radii of curvature at their mean latitude. Recorded routes are mostly steps of a few metres,
// where this agrees with the full solution of the geodesic problem to well under a micrometre
// at a tenth of its cost. None when the positions are too far apart (50 m or more), or too near
// a pole, for that agreement to hold: the caller then solves the geodesic problem.
std::optional<double> shortGeodesicMetres(const CLLocationCoordinate2D &from, const CLLocationCoordinate2D &to);
