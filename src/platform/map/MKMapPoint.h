#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

// A point on the flat Web-Mercator world map, in map points: x grows east from the antimeridian,
// y grows south from the northern edge. The world is 2^28 map points square, so that tile zoom
// level z divides it into 2^z tiles of 2^(28 - z) map points each.
struct MKMapPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const MKMapPoint &, const MKMapPoint &) = default;
};

struct MKMapSize
{
    double width = 0;
    double height = 0;

    friend bool operator==(const MKMapSize &, const MKMapSize &) = default;
};

inline constexpr double kMKMapSizeWorld = 268435456.0; // 2^28

// Latitudes beyond this do not fit the square Mercator world; coordinates are clamped to it.
inline constexpr double kMKMaximumMercatorLatitude = 85.05112877980659;

MKMapPoint MKMapPointForCoordinate(CLLocationCoordinate2D coordinate);
CLLocationCoordinate2D MKCoordinateForMapPoint(MKMapPoint point);

// How many map points one metre on the ground spans at a latitude (Mercator stretches poleward).
double MKMapPointsPerMeterAtLatitude(double latitude);
