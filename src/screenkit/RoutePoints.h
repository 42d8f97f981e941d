#pragma once

#include "DrawLine.h"
#include "RoutePointCollector.h"
#include "platform/database/DataSnapshot.h"

#include <QList>
#include <QVariant>
#include <optional>

// Reading a route's subtree (a map from generated keys to point records) into points.
namespace RoutePoints {

// One point per well-formed record, in the map's own order. A record without a numeric
// "Order" or without text "Time" and "XY" is left out: it has no place in the sequence
// and no moment or position to show. A "Speed" that is not a plain base-10 whole number
// in text reads as 0.
QList<DrawLine> parse(const QVariant &route);

struct RouteRead
{
    QList<DrawLine> points; // sorted by Order
    QString unit;           // PointRecordReader::unitOfRoute of the route
    std::optional<DatabaseError> error;
};

// The route's points sorted by Order, and its unit, read one record at a time as the snapshot
// hands them out (see DataSnapshot::forEachChildLeaf), so that a route read on demand costs memory
// for its points and never for all of its records at once. `progress` hears the share read.
RouteRead read(const DataSnapshot &route, const SnapshotSource::Progress &progress = {});

struct ChunkedRead
{
    QString unit; // as in RouteRead
    std::optional<DatabaseError> error;
};
using ChunkTaker = RoutePointCollector::ChunkTaker;
// The same read handing the points to `take` in the order their records come, unsorted,
// `chunkPoints` at a time (the last chunk shorter), so that a route's points never need to be
// in memory at once. `take` is called on the reading threads, one call at a time.
ChunkedRead readInChunks(const DataSnapshot &route, qsizetype chunkPoints, const ChunkTaker &take,
                         const SnapshotSource::Progress &progress = {});

// Ascending by Order; points with equal Order keep their relative order.
void sortByOrder(QList<DrawLine> &points);

}
