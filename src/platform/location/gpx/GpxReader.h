#pragma once

#include "platform/location/fixes/RecordedFixes.h"

class QIODevice;

// Reads the track points of a GPX 1.0 or 1.1 file as fixes, in file order.
// Speed comes from the point's own <speed> (GPX 1.0, or a track point extension) when present,
// otherwise from the geodesic distance over the time since the previous point of the same
// segment; the course likewise from <course> or the direction from that point. Accuracy is
// <hdop> times the range error when present. Points without a time cannot be replayed and are
// skipped, as are points not newer than the point before them; all skips are counted.
class GpxReader
{
public:
    static RecordedFixes read(QIODevice &device);
};
