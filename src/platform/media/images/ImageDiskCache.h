#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The unprocessed bytes of downloaded pictures, one file per address in a folder of the data
// directory, named by a hash of the address. Files are written beside their name and renamed
// into place, so a crash never leaves half a picture under a name.
//
// The folder holds at most `maxBytes`: each write drops the least recently used files beyond
// that. A file's modification time is its last use (reading one renews it), so the order
// survives restarts without an index to keep in step.
class ImageDiskCache
{
public:
    static constexpr qint64 DefaultMaxBytes = qint64(200) << 20;

    explicit ImageDiskCache(QString folder, qint64 maxBytes = DefaultMaxBytes);

    std::optional<QByteArray> read(const QUrl &url) const;
    void write(const QUrl &url, const QByteArray &bytes) const;
    // Drops the entry of `url` (bytes that turned out not to be a picture).
    void remove(const QUrl &url) const;

private:
    QString filePath(const QUrl &url) const;
    void trim() const;

    QString m_folder;
    qint64 m_maxBytes;
};
