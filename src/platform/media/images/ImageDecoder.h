#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <variant>

// Decodes picture bytes without trusting them: a picture whose header claims more than
// `maxPixels` pixels is refused before any pixel memory is taken, and the reader's own
// allocation limit backs that up for formats that lie about their size.
namespace ImageDecoder {

// The picture, or why it could not be decoded.
std::variant<QImage, QString> decode(const QByteArray &bytes, qint64 maxPixels);

}
