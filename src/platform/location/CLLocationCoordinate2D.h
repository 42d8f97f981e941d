#pragma once

// A position on the WGS84 ellipsoid, in degrees: latitude north positive, longitude east positive.
struct CLLocationCoordinate2D
{
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const CLLocationCoordinate2D &, const CLLocationCoordinate2D &) = default;
};
