#pragma once

#include "Basemap.h"

#include <QString>
#include <memory>

// Makes a Basemap from a TopoJSON topology that holds the objects "land" (its polygons are the
// land) and, optionally, "countries" (an arc two countries share is a border between them).
// Shapes across the antimeridian are drawn at both edges of the flat world, and a ring around a
// pole (Antarctica's) holds the land between its coast and the pole.
// Slow for a world file (about a second): call it off the main thread.
namespace BasemapReader {

struct Result
{
    std::shared_ptr<const Basemap> basemap;
    QString error; // what is wrong with the file, when there is no basemap
};

Result read(const QString &filePath);
// Lets go of `json` as soon as it is decoded, before the land is built from it.
Result fromTopoJson(QByteArray json);

}
