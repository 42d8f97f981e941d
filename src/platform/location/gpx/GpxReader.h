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
// when present. Points without a usable time (missing, unreadable, before GPS time began) cannot
// be replayed and are skipped, as is a point repeating the one before; all skips are counted.
class GpxReader : public FixReader
{
public:
    // `device` is open for reading.
    explicit GpxReader(std::unique_ptr<QIODevice> device);

    std::optional<CLLocation> next() override;
    const FixReadCounts &counts() const override { return m_counts; }
    QString error() const override { return m_error; }

    // Every fix of a GPX text.
    static RecordedFixes read(const QByteArray &text);

private:

    std::optional<CLLocation> take(const GpxTrackPoint &point);
    CLLocation fixFor(const GpxTrackPoint &point) const;
    void end();

    std::unique_ptr<QIODevice> m_device;
    QXmlStreamReader m_xml;
    std::optional<CLLocation> m_previous; // in the same segment
    RepeatedFixFilter m_repeats;
    FixReadCounts m_counts;
    QString m_error;
};
