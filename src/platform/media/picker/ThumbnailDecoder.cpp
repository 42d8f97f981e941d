#include "ThumbnailDecoder.h"

#include "platform/media/images/ImageDecoder.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace {
// Far beyond any camera; a header that claims more is not believed.
constexpr qint64 MaxThumbnailSourcePixels = 200'000'000;

// The reader scales before it turns the picture upright: a picture stored on its side fits
// the bound turned the other way.
QSize boundBeforeTurning(const QImageReader &reader, QSize bound)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? bound.transposed() : bound;
}
}

std::variant<QImage, QString> ThumbnailDecoder::decode(const QString &path, QSize bound)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return reader.errorString();
    if (std::optional<QString> refused = ImageDecoder::refuseOversized(reader, MaxThumbnailSourcePixels))
        return *refused;
    const QSize size = reader.size();
    const QSize fit = boundBeforeTurning(reader, bound);
    if (size.isValid() && fit.isValid() && (size.width() > fit.width() || size.height() > fit.height()))
        reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return reader.errorString();
    // Formats that do not tell their size up front arrive whole.
    if (bound.isValid() && (image.width() > bound.width() || image.height() > bound.height()))
        return image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
