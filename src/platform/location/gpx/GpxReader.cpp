/*
 * Streams a GPX file as fixes: next() advances the XML until a track point yields one, passing
 * other start elements to readStart(), which follows tracks and segments. take() counts the point
 * as skipped or turns it into a fix through fixFor(), which fills in a missing speed or course
 * from m_previous, the last fix accepted in the segment. When the XML runs out or breaks, end()
 * settles the error text, so error() stays empty until next() returns nullopt.
 */
#include "GpxReader.h"

#include "GpxTrack.h"
#include "platform/location/fixes/HorizontalAccuracy.h"
#include "platform/location/fixes/ReadingLimits.h"

#include <GeographicLib/Geodesic.hpp>
#include <QBuffer>
#include <cmath>

namespace {
// Geodesic distance between two positions and the direction of travel on arrival, 0 to 360 degrees.
std::pair<double, double> leg(CLLocationCoordinate2D from, CLLocationCoordinate2D to)
{
    double metres = 0;
    double startAzimuth = 0;
    double endAzimuth = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, metres,
                                             startAzimuth, endAzimuth);
    // Inverse() gives azimuths from -180 to 180; adding 360 and taking the remainder turns -90
    // into 270 and leaves 90 as it is.
    return {metres, std::fmod(endAzimuth + 360, 360)};
}
}

// m_device is declared before m_xml, so it is already set when m_xml takes the raw pointer, and it
// outlives m_xml on destruction.
GpxReader::GpxReader(std::unique_ptr<QIODevice> device) : m_device(std::move(device)), m_xml(m_device.get()) {}

RecordedFixes GpxReader::read(const QByteArray &text)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(text);
    buffer->open(QIODevice::ReadOnly);
    return GpxReader(std::move(buffer)).readAll();
}

std::optional<CLLocation> GpxReader::next()
{
    while (!m_xml.atEnd()) {
        m_xml.readNext();
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() == QLatin1String("trkpt")) {
            m_inTrackHeader = false;
            if (std::optional<CLLocation> fix = take(GpxTrackPoint::read(m_xml)))
                return fix;
        } else {
            readStart();
        }
    }
    end();
    return std::nullopt;
}

void GpxReader::readStart()
{
    const QStringView name = m_xml.name();
    if (name == QLatin1String("trk")) {
        // A leg never spans two tracks or segments, so the first point of each has no speed or
        // course beyond its own.
        m_previous.reset();
        m_inTrackHeader = ++m_tracksEntered == 1;
    } else if (name == QLatin1String("trkseg")) {
        m_previous.reset();
        m_inTrackHeader = false;
    } else if (name == QLatin1String("name") && m_inTrackHeader) {
        m_trackName = m_xml.readElementText().trimmed();
        m_inTrackHeader = false;
    }
}

std::optional<CLLocation> GpxReader::take(const GpxTrackPoint &point)
{
    if (!point.hasFix) {
        ++m_counts.withoutFix;
        return std::nullopt;
    }
    if (!point.hasPosition) {
        ++m_counts.corruptLines;
        return std::nullopt;
    }
    if (!ReadingLimits::isFixTime(point.time)) {
        ++m_counts.untimed;
        return std::nullopt;
    }
    const CLLocation fix = fixFor(point);
    if (!m_repeats.accept(fix)) {
        ++m_counts.repeated;
        return std::nullopt;
    }
    ++m_counts.fixes;
    m_previous = fix;
    return fix;
}

CLLocation GpxReader::fixFor(const GpxTrackPoint &point) const
{
    double speed = point.speed.value_or(-1);
    double course = point.course.value_or(-1);
    if (m_previous && (!point.speed || !point.course)) {
        const auto [metres, direction] = leg(m_previous->coordinate(), point.coordinate);
        // 30 m in 2 s gives 15 m/s. Zero seconds gives infinity or NaN, which speedOrUnknown()
        // turns into -1.
        const double seconds = m_previous->timestamp().msecsTo(point.time) / 1000.0;
        // No time between the points, or time running back, gives no speed.
        if (!point.speed)
            speed = ReadingLimits::speedOrUnknown(metres / seconds);
        // Two points at the same position have no direction between them, so the course stays -1.
        if (!point.course && metres > 0)
            course = direction;
    }
    const double accuracy = point.hdop ? HorizontalAccuracy::fromHdop(*point.hdop) : -1;
    return CLLocation(point.coordinate, accuracy, course, speed, point.time);
}

void GpxReader::end()
{
    if (!m_error.isEmpty())
        return;
    if (m_xml.hasError())
        m_error = QStringLiteral("%1 at line %2").arg(m_xml.errorString()).arg(m_xml.lineNumber());
    else if (m_counts.fixes + m_counts.skipped() == 0)
        m_error = QStringLiteral("no track points");
    else if (m_counts.fixes == 0)
        m_error = QStringLiteral("no timed track points");
}
