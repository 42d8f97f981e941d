/*
 * Walks an XML property list with a stream reader, pairs each key element with the scalar element
 * after it, and gives back a map. One malformed or unsupported element fails the whole read, so a
 * caller gets no partial map.
 */
#include "PropertyList.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
std::optional<QVariant> readScalar(QXmlStreamReader &xml)
{
    const auto kind = xml.name();
    if (kind == u"true" || kind == u"false") {
        const bool value = kind == u"true";
        // The value is the element's name, so its content is skipped to leave the reader ready for
        // the next key.
        xml.skipCurrentElement();
        return value;
    }
    const QString text = xml.readElementText();
    if (kind == u"string")
        return text;
    bool ok = false;
    if (kind == u"integer") {
        const qint64 value = text.toLongLong(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    if (kind == u"real") {
        const double value = text.toDouble(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }
    return std::nullopt;
}
}

std::optional<QVariantMap> readPropertyList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement()
        || xml.name() != u"dict")
        return std::nullopt;
    QVariantMap result;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key")
            return std::nullopt;
        const QString key = xml.readElementText();
        if (!xml.readNextStartElement())
            return std::nullopt;
        auto value = readScalar(xml);
        if (!value)
            return std::nullopt;
        // A repeated key keeps its last value.
        result.insert(key, *value);
    }
    // Malformed XML ends the loop just as the end of the dictionary does; this tells them apart.
    if (xml.hasError())
        return std::nullopt;
    return result;
}
