#pragma once

#include "platform/location/fixes/FixReader.h"
#include "platform/location/fixes/RepeatedFixFilter.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <memory>

struct GpxTrackPoint;

// Reads the track points of a GPX 1.0 or 1.1 file as fixes, in file order, as they are asked for.
// Speed comes from the point's own <speed> (GPX 1.0, or a track point extension) when present
// and plausible, otherwise from the geodesic distance over the time since the previous point of
// the same segment; the course likewise from <course> or the direction from that point. A speed
// above what civilian receivers report is unknown (-1). Accuracy is <hdop> times the range error
// when present. A point marked <fix>none</fix> carries the receiver's stale figures and is skipped
// as a reading without a fix. Points without a usable time (missing, unreadable, before GPS time
// began, more than a day after the machine's clock) cannot be replayed and are skipped, as is a
// point repeating the one before; all skips are counted.
//
// Replaying a file and importing it as a route both read it through this class, so the two
// agree on which points count and what their speeds are.
class GpxReader : public FixReader
{
public:
    // `device` is open for reading.
    explicit GpxReader(std::unique_ptr<QIODevice> device);

    std::optional<CLLocation> next() override;
    const FixReadCounts &counts() const override { return m_counts; }
    QString error() const override { return m_error; }
    // The first track's <name>, once next() has read past it; empty when it has none.
    QString trackName() const { return m_trackName; }
    // Whether error() tells of a file that does not read as XML, rather than one without points.
    bool isUnreadable() const { return m_xml.hasError(); }

    // Every fix of a GPX text.
    static RecordedFixes read(const QByteArray &text);

private:
    void readStart();
    std::optional<CLLocation> take(const GpxTrackPoint &point);
    CLLocation fixFor(const GpxTrackPoint &point) const;
    void end();

    std::unique_ptr<QIODevice> m_device;
    QXmlStreamReader m_xml;
    QString m_trackName;
    int m_tracksEntered = 0;
    bool m_inTrackHeader = false;         // in the first <trk>, before its first segment
    std::optional<CLLocation> m_previous; // in the same segment
    RepeatedFixFilter m_repeats;
    FixReadCounts m_counts;
    QString m_error;
};
