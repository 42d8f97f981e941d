#include "GpxReader.h"

#include "platform/location/fixes/HorizontalAccuracy.h"
#include "platform/location/fixes/TimeOrderGuard.h"

#include <GeographicLib/Geodesic.hpp>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace {
struct TrackPoint
{
    CLLocationCoordinate2D coordinate;
    QDateTime time;
    std::optional<double> speed;
    std::optional<double> course;
    std::optional<double> hdop;
    bool hasPosition = false;
    bool hasBadTime = false;
};

std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? std::optional(value) : std::nullopt;
}

void readPosition(const QXmlStreamAttributes &attributes, TrackPoint &point)
{
    bool latitudeOk = false;
    bool longitudeOk = false;
    point.coordinate.latitude = attributes.value(QLatin1String("lat")).toDouble(&latitudeOk);
    point.coordinate.longitude = attributes.value(QLatin1String("lon")).toDouble(&longitudeOk);
    point.hasPosition = latitudeOk && longitudeOk && std::abs(point.coordinate.latitude) <= 90
                     && std::abs(point.coordinate.longitude) <= 180;
}

void readChild(QXmlStreamReader &xml, TrackPoint &point)
{
    const QStringView name = xml.name();
    if (name == QLatin1String("time")) {
        point.time = QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODateWithMs).toUTC();
        point.hasBadTime = !point.time.isValid();
    } else if (name == QLatin1String("speed")) {
        point.speed = numberIn(xml.readElementText());
    } else if (name == QLatin1String("course")) {
        point.course = numberIn(xml.readElementText());
    } else if (name == QLatin1String("hdop")) {
        point.hdop = numberIn(xml.readElementText());
    }
}

// The <trkpt> the reader stands on, up to its end tag; extensions are searched for speed and course too.
TrackPoint readPoint(QXmlStreamReader &xml)
{
    TrackPoint point;
    readPosition(xml.attributes(), point);
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            readChild(xml, point);
            if (xml.isEndElement()) // readElementText() consumed the element
                --depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return point;
}

class TrackBuilder
{
public:
    void startSegment() { m_previous.reset(); }

    void add(const TrackPoint &point)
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
    CLLocation fixFor(const TrackPoint &point) const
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
    std::pair<double, double> legFromPrevious(const TrackPoint &point) const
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
    QXmlStreamReader xml(&device);
    TrackBuilder track;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("trkseg") || xml.name() == QLatin1String("trk"))
            track.startSegment();
        else if (xml.name() == QLatin1String("trkpt"))
            track.add(readPoint(xml));
    }
    RecordedFixes recorded = track.take();
    if (xml.hasError())
        recorded.error = QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber());
    else if (recorded.counts.fixes + recorded.counts.skipped() == 0)
        recorded.error = QStringLiteral("no track points");
    return recorded;
}
