/*
 * Keeps thumbnails and failure reasons together in one QCache, under a text built from the key's
 * fields. A key from keyFor serves both find and insert, and each of these holds the mutex while
 * it uses the cache.
 */
#include "ThumbnailCache.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace {
qsizetype costInKilobytes(const ThumbnailCache::Thumbnail &thumbnail)
{
    const QImage *image = std::get_if<QImage>(&thumbnail);
    // A 200 by 100 picture at 4 bytes a pixel costs 1 + 80000 / 1024 = 79; the added 1 keeps small
    // pictures from costing nothing.
    return image ? 1 + image->sizeInBytes() / 1024 : 1;
}
}

ThumbnailCache::ThumbnailCache(qint64 budgetBytes) : m_thumbnails(qsizetype(budgetBytes / 1024)) {}

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

std::optional<ThumbnailCache::Key> ThumbnailCache::keyFor(const QString &path, QSize bound)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return Key{file.absoluteFilePath(), file.lastModified(), file.size(), bound};
}

std::optional<ThumbnailCache::Thumbnail> ThumbnailCache::find(const Key &key) const
{
    QMutexLocker lock(&m_mutex);
    // Copied out under the lock, since a later insert may evict and delete the cached object.
    if (const Thumbnail *thumbnail = m_thumbnails.object(text(key)))
        return *thumbnail;
    return std::nullopt;
}

void ThumbnailCache::insert(const Key &key, const Thumbnail &thumbnail)
{
    QMutexLocker lock(&m_mutex);
    // The cache owns the new object, and deletes it at once if its cost exceeds the whole budget.
    m_thumbnails.insert(text(key), new Thumbnail(thumbnail), costInKilobytes(thumbnail));
}

QString ThumbnailCache::text(const Key &key)
{
    return QStringLiteral("%1\n%2\n%3\n%4x%5")
        .arg(key.path)
        .arg(key.modified.toMSecsSinceEpoch())
        .arg(key.bytes)
        .arg(key.bound.width())
        .arg(key.bound.height());
}
