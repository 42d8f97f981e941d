#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The unprocessed bytes of downloaded pictures, one file per address in a folder of the data
// directory, named by a hash of the address. Files are written beside their name and renamed
// into place, so a crash never leaves half a picture under a name.
class ImageDiskCache
{
public:
    explicit ImageDiskCache(QString folder);

    std::optional<QByteArray> read(const QUrl &url) const;
    void write(const QUrl &url, const QByteArray &bytes) const;

private:
    QString filePath(const QUrl &url) const;

    QString m_folder;
};
