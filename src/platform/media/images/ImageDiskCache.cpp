/*
 * Stores each picture in a file whose name is computed from its address, so a lookup needs no
 * index. read renews the file's modification time, and write ends with trim, which uses these
 * times to choose what to drop.
 */
#include "ImageDiskCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// Entries are named by a SHA-256 in hex; files being written carry a longer temporary name.
const QString EntryNamePattern = QString(64, QLatin1Char('?'));
}

ImageDiskCache::ImageDiskCache(QString folder, qint64 maxBytes) : m_folder(std::move(folder)), m_maxBytes(maxBytes)
{}

QString ImageDiskCache::filePath(const QUrl &url) const
{
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash));
}

std::optional<QByteArray> ImageDiskCache::read(const QUrl &url) const
{
    QFile file(filePath(url));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A use that cannot be marked only makes the entry look older than it is.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return file.readAll();
}

void ImageDiskCache::write(const QUrl &url, const QByteArray &bytes) const
{
    QSaveFile file(filePath(url));
    // The folder must exist before the file can be opened. Failing at any step before commit
    // leaves an earlier entry of this address as it was.
    if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        qWarning().noquote() << "Image cache: cannot keep" << url.toDisplayString() << ":" << file.errorString();
        return;
    }
    trim();
}

void ImageDiskCache::remove(const QUrl &url) const
{
    QFile::remove(filePath(url));
}

void ImageDiskCache::trim() const
{
    qint64 kept = 0;
    const QFileInfoList newestFirst = QDir(m_folder).entryInfoList({EntryNamePattern}, QDir::Files, QDir::Time);
    for (const QFileInfo &entry : newestFirst) {
        // Dropped files stay in the sum, so everything older than the first one over the limit
        // goes too. With a limit of 10, sizes 6, 5, 1 add up to 6, 11, 12, and only the newest
        // stays.
        kept += entry.size();
        if (kept > m_maxBytes)
            QFile::remove(entry.filePath());
    }
}
