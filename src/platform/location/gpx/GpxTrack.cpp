/*
 * Parses GPX track points and whole tracks into plain structures that keep each point, usable or
 * not, and leave the judging to the caller. GpxTrack::read() walks the file and hands each trkpt
 * to GpxTrackPoint::read(), which moves the same XML reader on to the point's end tag. An XML
 * error ends both loops through atEnd(), and the points gathered so far are kept.
 */
#include "GpxTrack.h"

#include "platform/location/fixes/ReadingLimits.h"

#include <QXmlStreamReader>
#include <cmath>

namespace {

// Accepts only finite figures from zero up: 12.5 is kept, while -1, nan and empty text give
// nullopt.
std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 ? std::optional(value) : std::nullopt;
}

void readPosition(const QXmlStreamAttributes &attributes, GpxTrackPoint &point)
{
    bool latitudeOk = false;
    bool longitudeOk = false;
    point.coordinate.latitude = attributes.value(QLatin1String("lat")).toDouble(&latitudeOk);
    point.coordinate.longitude = attributes.value(QLatin1String("lon")).toDouble(&longitudeOk);
    // NaN fails these comparisons and so leaves the point without a position.
    point.hasPosition = latitudeOk && longitudeOk && std::abs(point.coordinate.latitude) <= 90
                     && std::abs(point.coordinate.longitude) <= 180;
}

void readChild(QXmlStreamReader &xml, GpxTrackPoint &point)
{
    // name() leaves out the namespace prefix, so a prefixed speed in the extensions matches as
    // well.
    const QStringView name = xml.name();
    if (name == QLatin1String("time")) {
        // A time with an offset is brought to UTC: 12:00+02:00 becomes 10:00. One without an
        // offset or Z is first taken as the machine's local time.
        point.time = QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODateWithMs).toUTC();
        point.hasBadTime = !point.time.isValid();
    } else if (name == QLatin1String("speed")) {
        // A speed no receiver reports counts as none: the way travelled tells it instead.
        point.speed = numberIn(xml.readElementText());
        if (point.speed && ReadingLimits::speedOrUnknown(*point.speed) < 0)
            point.speed.reset();
    } else if (name == QLatin1String("course")) {
        point.course = numberIn(xml.readElementText());
    } else if (name == QLatin1String("hdop")) {
        point.hdop = numberIn(xml.readElementText());
    } else if (name == QLatin1String("fix")) {
        point.hasFix = xml.readElementText().trimmed() != QLatin1String("none");
    }
}

}

// Extensions are searched for speed and course too.
GpxTrackPoint GpxTrackPoint::read(QXmlStreamReader &xml)
{
    GpxTrackPoint point;
    readPosition(xml.attributes(), point);
    // depth counts open elements: a time child raises it to 2, readElementText() stops on its end
    // tag, and depth falls back to 1 at once; the trkpt end tag brings it to 0.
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

qsizetype GpxTrack::pointCount() const
{
    qsizetype count = 0;
    for (const QList<GpxTrackPoint> &segment : segments)
        count += segment.size();
    return count;
}

GpxTrack GpxTrack::read(QIODevice &device)
{
    QXmlStreamReader xml(&device);
    GpxTrack track;
    bool inTrack = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("trk")) {
            inTrack = true;
        } else if (name == QLatin1String("trkseg")) {
            track.segments.emplaceBack();
        } else if (name == QLatin1String("trkpt")) {
            if (track.segments.isEmpty())
                track.segments.emplaceBack();
            track.segments.last().append(GpxTrackPoint::read(xml));
        } else if (name == QLatin1String("name") && inTrack && track.segments.isEmpty() && track.name.isEmpty()) {
            track.name = xml.readElementText().trimmed();
        }
    }
    if (xml.hasError())
        track.error = QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber());
    return track;
}
