#include "ImageDiskCache.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

ImageDiskCache::ImageDiskCache(QString folder) : m_folder(std::move(folder)) {}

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
    return file.readAll();
}

void ImageDiskCache::write(const QUrl &url, const QByteArray &bytes) const
{
    QSaveFile file(filePath(url));
    if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit())
        qWarning().noquote() << "Image cache: cannot keep" << url.toDisplayString() << ":" << file.errorString();
}
