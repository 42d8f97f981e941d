#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <optional>

// A picture of the window held against the reference committed for it under tests/qml/reference:
// both at a quarter of the window's size (that is what is stored) and blurred by a further
// halving. The difference is the mean absolute difference of the colour channels (0 to 255) in
// the square of the blurred pictures where they differ most, a square being 64 window pixels
// wide: a mean over the whole window would let a moved button or a lost caption vanish among the
// pixels that stayed. Font hinting and anti-aliasing (the same scenes rendered with other
// hinting settings) stay below 5; a button moved by 8 pixels reaches 14.
//
// With TACHORA_UPDATE_REFERENCES=1 the pictures become the new references instead. A picture
// that does not match is written to reference-actual/ beside the test binary.
namespace ReferencePicture {

inline constexpr double MaxDifference = 8;
inline constexpr int SquarePixels = 8; // of the blurred picture, which is an eighth of the window's size

inline QImage reduced(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(picture.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How many different colours `picture` shows: a blank window shows one, a drawn scene hundreds.
inline qsizetype distinctColours(const QImage &picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> seen;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            seen.insert(line[x]);
    }
    return seen.size();
}

inline int channelDifference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The difference of two reduced pictures of the same size, in the square where it is largest.
inline double difference(const QImage &a, const QImage &b)
{
    const QSize blurred = a.size() / 2;
    const QImage first = a.scaled(blurred, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage second = b.scaled(blurred, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double largest = 0;
    for (int top = 0; top < first.height(); top += SquarePixels) {
        for (int left = 0; left < first.width(); left += SquarePixels) {
            const QRect square = QRect(left, top, SquarePixels, SquarePixels).intersected(first.rect());
            qint64 sum = 0;
            for (int y = square.top(); y <= square.bottom(); ++y) {
                for (int x = square.left(); x <= square.right(); ++x)
                    sum += channelDifference(first.pixel(x, y), second.pixel(x, y));
            }
            largest = std::max(largest, double(sum) / (3.0 * square.width() * square.height()));
        }
    }
    return largest;
}

inline bool updating()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("TACHORA_UPDATE_REFERENCES")) == u"1";
}

// Why `picture` does not show what the reference `name` shows; nothing when it does, or when the
// references are being updated and it was written as the new one.
inline std::optional<QString> mismatch(const QString &name, const QImage &picture)
{
    const QImage actual = reduced(picture);
    const QString file = name + QStringLiteral(".png");
    const QDir references(QStringLiteral(TACHORA_QML_REFERENCES));
    if (updating()) {
        if (!actual.save(references.filePath(file)))
            return QStringLiteral("cannot write %1").arg(references.filePath(file));
        return std::nullopt;
    }
    const QImage expected = QImage(references.filePath(file)).convertToFormat(QImage::Format_RGB32);
    QString problem;
    if (expected.isNull())
        problem = QStringLiteral("has no reference picture");
    else if (expected.size() != actual.size())
        problem = QStringLiteral("is %1x%2, its reference %3x%4")
                      .arg(actual.width())
                      .arg(actual.height())
                      .arg(expected.width())
                      .arg(expected.height());
    else if (const double found = difference(actual, expected); found > MaxDifference)
        problem = QStringLiteral("differs from its reference by %1 (at most %2 passes)").arg(found).arg(MaxDifference);
    if (problem.isEmpty())
        return std::nullopt;
    const QDir actualDir(QCoreApplication::applicationDirPath() + QStringLiteral("/reference-actual"));
    actualDir.mkpath(QStringLiteral("."));
    actual.save(actualDir.filePath(file));
    return QStringLiteral("%1 %2; the picture is %3 (TACHORA_UPDATE_REFERENCES=1 makes it the reference)")
        .arg(name, problem, actualDir.filePath(file));
}

}
