#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <variant>

// Makes the small picture the photo picker shows of a file.
namespace ThumbnailDecoder {

// The picture at `path`, upright as its camera tagged it, scaled down (never up) to fit
// `bound`; or why it cannot be read. The reader is asked for the small size, so a JPEG is
// decoded at a fraction of its pixels instead of whole and scaled afterwards: a 12-megapixel
// photo costs a few milliseconds, not a few hundred. Blocks: call it off the main thread.
std::variant<QImage, QString> decode(const QString &path, QSize bound);

}
