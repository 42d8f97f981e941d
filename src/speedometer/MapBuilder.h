#pragma once

class MapViewController;

struct MapBuilder
{
    static MapViewController *make();
};
