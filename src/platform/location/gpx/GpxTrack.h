#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QIODevice;
class QXmlStreamReader;

// One <trkpt> of a GPX file as it stands in the file. A point whose lat/lon do not read (or lie
// outside the globe) has no position; a <time> that does not read marks the point's time bad;
// <fix>none</fix> (GPX 1.0 and 1.1: the receiver had no fix) marks its figures stale.
struct GpxTrackPoint
{
    CLLocationCoordinate2D coordinate;
    QDateTime time;  // UTC; invalid when the point has none
    std::optional<double> speed;  // metres per second
    std::optional<double> course;
    std::optional<double> hdop;
    bool hasPosition = false;
    bool hasBadTime = false;
    bool hasFix = true;

    // The <trkpt> the reader stands on, up to its end tag.
    static GpxTrackPoint read(QXmlStreamReader &xml);
};

// The track points of a GPX 1.0 or 1.1 file, segment by segment, in file order, with nothing
// skipped. Speed comes from the point's <speed> (GPX 1.0) or from an element named "speed" in
// its extensions, such as the one GpxWriter writes.
struct GpxTrack
{
    QString name;  // the first <trk>'s <name>
    QList<QList<GpxTrackPoint>> segments;
    // Empty when the whole file read as XML; otherwise what stopped it and where. The segments
    // read before that point are kept.
    QString error;

    qsizetype pointCount() const;
    static GpxTrack read(QIODevice &device);
};
