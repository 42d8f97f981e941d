#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <variant>

class QImageReader;

// Decodes picture bytes without trusting them: a picture whose header claims more than
// `maxPixels` pixels is refused before any pixel memory is taken, and the reader's own
// allocation limit backs that up for formats that lie about their size.
namespace ImageDecoder {

// The picture, or why it could not be decoded.
std::variant<QImage, QString> decode(const QByteArray &bytes, qint64 maxPixels);

// Sets `reader` up to take no more than `maxPixels` and checks the size its header claims: why
// the picture is refused, or none when it may be read.
std::optional<QString> refuseOversized(QImageReader &reader, qint64 maxPixels);

}
