/*
 * Serialises a GpxTrack to a GPX 1.1 document in memory, one trk holding a trkseg per segment.
 * write() opens and closes the outer elements and calls writePoint() for the points, which keeps
 * position, time and speed but leaves out course and hdop. The name goes through xmlSafe() first,
 * since escaping cannot make legal the characters that XML 1.0 forbids.
 */
#include "GpxWriter.h"

#include <QLocale>
#include <QXmlStreamWriter>
#include <cmath>

namespace {

const QString GpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString Creator = QStringLiteral("Tachora");

bool isXmlCharacter(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The shortest decimal that reads back as the same double, never with an exponent, which
// xsd:decimal does not allow.
QString degrees(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Millimetres per second, rounded up so that a reader truncating the speed back into a whole
// figure of the route's unit finds the same figure, not the one below it.
QString metresPerSecond(double value)
{
    // 50 km/h is about 13.8889 m/s: rounding up writes 13.889, which reads back as 50.0004 and
    // truncates to 50, where 13.888 would give 49. Taking 1e-6 off first keeps an exact 15 m/s
    // from becoming 15.001 through floating-point noise.
    return QString::number(std::ceil(value * 1000 - 1e-6) / 1000, 'f', 3);
}

void writePoint(QXmlStreamWriter &xml, const GpxTrackPoint &point)
{
    xml.writeStartElement(QStringLiteral("trkpt"));
    xml.writeAttribute(QStringLiteral("lat"), degrees(point.coordinate.latitude));
    xml.writeAttribute(QStringLiteral("lon"), degrees(point.coordinate.longitude));
    if (point.time.isValid())
        xml.writeTextElement(QStringLiteral("time"), point.time.toUTC().toString(Qt::ISODate));
    if (point.speed) {
        // A GPX 1.1 trkpt has no speed element of its own, so the speed goes under extensions,
        // where GpxTrackPoint::read() finds it by its local name.
        xml.writeStartElement(QStringLiteral("extensions"));
        xml.writeTextElement(QString::fromLatin1(GpxWriter::ExtensionNamespace), QStringLiteral("speed"),
                             metresPerSecond(*point.speed));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

}

namespace GpxWriter {

QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A surrogate pair encodes a character from 0x10000 to 0x10FFFF, all legal, so both halves
        // are copied and ++i steps over the second. A lone half is dropped.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(unit).append(text.at(++i));
        } else if (!unit.isSurrogate() && isXmlCharacter(unit.unicode())) {
            safe.append(unit);
        }
    }
    return safe;
}

QByteArray write(const GpxTrack &track)
{
    QByteArray file;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    // Namespaces declared before the first start element land on gpx, so the points can use the
    // prefix without declaring it again.
    xml.writeDefaultNamespace(GpxNamespace);
    xml.writeNamespace(QString::fromLatin1(ExtensionNamespace), QStringLiteral("tachora"));
    xml.writeStartElement(GpxNamespace, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), Creator);
    xml.writeStartElement(QStringLiteral("trk"));
    xml.writeTextElement(QStringLiteral("name"), xmlSafe(track.name));
    for (const QList<GpxTrackPoint> &segment : track.segments) {
        xml.writeStartElement(QStringLiteral("trkseg"));
        for (const GpxTrackPoint &point : segment)
            writePoint(xml, point);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return file;
}

}
