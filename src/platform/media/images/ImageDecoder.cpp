#include "ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

std::variant<QImage, QString> ImageDecoder::decode(const QByteArray &bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return QStringLiteral("not a picture (%1)").arg(reader.errorString());
    if (std::optional<QString> refused = refuseOversized(reader, maxPixels))
        return *refused;
    QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("the picture cannot be decoded (%1)").arg(reader.errorString());
    return image;
}

std::optional<QString> ImageDecoder::refuseOversized(QImageReader &reader, qint64 maxPixels)
{
    // Four bytes a pixel, in megabytes, rounded up.
    reader.setAllocationLimit(static_cast<int>((maxPixels * 4 + (1 << 20) - 1) >> 20));
    // Formats that do not tell their size up front are held by the allocation limit alone.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height());
    return std::nullopt;
}
