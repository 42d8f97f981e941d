#include "GpxReader.h"

#include "GpxTrack.h"
#include "platform/location/fixes/HorizontalAccuracy.h"
#include "platform/location/fixes/TimeOrderGuard.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <optional>

namespace {
class TrackBuilder
{
public:
    void startSegment() { m_previous.reset(); }

    void add(const GpxTrackPoint &point)
    {
        if (!point.hasPosition || point.hasBadTime) {
            ++m_recorded.counts.corruptLines;
        } else if (!point.time.isValid()) {
            ++m_recorded.counts.untimed;
        } else if (!m_timeOrder.accept(point.time)) {
            ++m_recorded.counts.outOfOrder;
        } else {
            m_recorded.fixes.append(fixFor(point));
            ++m_recorded.counts.fixes;
            m_previous = m_recorded.fixes.last();
        }
    }

    RecordedFixes take() { return std::move(m_recorded); }

private:
    CLLocation fixFor(const GpxTrackPoint &point) const
    {
        double speed = point.speed.value_or(-1);
        double course = point.course.value_or(-1);
        if (m_previous && (!point.speed || !point.course)) {
            const auto [metres, direction] = legFromPrevious(point);
            const double seconds = m_previous->timestamp().msecsTo(point.time) / 1000.0;
            if (!point.speed)
                speed = metres / seconds;
            if (!point.course && metres > 0)
                course = direction;
        }
        const double accuracy = point.hdop ? HorizontalAccuracy::fromHdop(*point.hdop) : -1;
        return CLLocation(point.coordinate, accuracy, course, speed, point.time);
    }

    // Geodesic distance from the previous fix and the direction of travel on arrival, 0 to 360 degrees.
    std::pair<double, double> legFromPrevious(const GpxTrackPoint &point) const
    {
        double metres = 0;
        double startAzimuth = 0;
        double endAzimuth = 0;
        const CLLocationCoordinate2D from = m_previous->coordinate();
        GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, point.coordinate.latitude,
                                                 point.coordinate.longitude, metres, startAzimuth, endAzimuth);
        return {metres, std::fmod(endAzimuth + 360, 360)};
    }

    RecordedFixes m_recorded;
    std::optional<CLLocation> m_previous;
    TimeOrderGuard m_timeOrder;
};
}

RecordedFixes GpxReader::read(QIODevice &device)
{
    const GpxTrack file = GpxTrack::read(device);
    TrackBuilder track;
    for (const QList<GpxTrackPoint> &segment : file.segments) {
        track.startSegment();
        for (const GpxTrackPoint &point : segment)
            track.add(point);
    }
    RecordedFixes recorded = track.take();
    if (!file.error.isEmpty())
        recorded.error = file.error;
    else if (recorded.counts.fixes + recorded.counts.skipped() == 0)
        recorded.error = QStringLiteral("no track points");
    return recorded;
}
