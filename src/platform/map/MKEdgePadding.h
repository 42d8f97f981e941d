#pragma once

// Room, in view points, that a framed map rectangle keeps from each edge of the map view.
struct MKEdgePadding
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};
