#pragma once

#include <QHashFunctions>
#include <QString>

// One raster tile of one tile layer: zoom level z, column x from the west, row y from the north.
struct TileKey
{
    QString layer;
    int z = 0;
    int x = 0;
    int y = 0;

    // The tile one zoom level out that covers this one.
    TileKey parent() const { return {layer, z - 1, x >> 1, y >> 1}; }

    friend bool operator==(const TileKey &, const TileKey &) = default;
};

inline size_t qHash(const TileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.layer, key.z, key.x, key.y);
}
