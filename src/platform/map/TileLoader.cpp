/*
 * Moves tiles from disk or server into a memory cache. request() sends a tile it knows nothing of
 * to readFromDisk(); finishDiskRead() keeps the picture or passes the tile to the downloader,
 * whose answer storeDownload() decodes, writes and keeps. The sets and the memory cache are
 * touched only on the main thread: work on the global queue gets copies and posts its result back
 * through a QPointer, which drops it if the loader has gone.
 */
#include "TileLoader.h"

#include "TileSource.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/images/ImageDecoder.h"

#include <QDateTime>
#include <QPointer>

namespace {
// Tiles are 256 or 512 pixels square; a picture claiming more than this is refused before it
// is decoded.
constexpr qint64 kMaximumTilePixels = 4096 * 4096;

// The tile ready to draw; a null image when the bytes are not a picture of a sensible size.
QImage decodeTile(const QByteArray &data)
{
    const std::variant<QImage, QString> decoded = ImageDecoder::decode(data, kMaximumTilePixels);
    const QImage *image = std::get_if<QImage>(&decoded);
    // Converted here, on the global queue, into a format QPainter blends quickly, so that drawing
    // need not convert.
    return image ? image->convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}
}

TileLoader::TileLoader(TileDiskCache disk, QByteArray userAgent, int hostRestMilliseconds, QObject *parent)
    : QObject(parent), m_disk(std::move(disk)), m_downloader(std::move(userAgent), hostRestMilliseconds),
      m_memory(kMemoryBudgetKilobytes)
{
    connect(&m_downloader, &TileDownloader::downloaded, this, &TileLoader::storeDownload);
    connect(&m_downloader, &TileDownloader::notModified, this, &TileLoader::storeFreshness);
    connect(&m_downloader, &TileDownloader::hostRested, this, &TileLoader::serverMayAnswerAgain);
    connect(&m_downloader, &TileDownloader::refused, this, [this](const TileKey &key) { m_unavailable.insert(key); });
}

QImage TileLoader::tile(const TileKey &key) const
{
    // object() also marks the tile as recently used, so tiles being drawn are evicted after those
    // that are not.
    const QImage *image = m_memory.object(key);
    return image ? *image : QImage();
}

void TileLoader::request(const QList<TileKey> &keys, const TileLayer &layer)
{
    QList<TileKey> downloads;
    for (const TileKey &key : keys) {
        // Nothing takes a key out of m_unavailable, so such a tile is skipped for the loader's
        // lifetime.
        if (m_memory.contains(key) || m_busy.contains(key) || m_unavailable.contains(key))
            continue;
        if (m_notOnDisk.contains(key))
            downloads.append(key);
        else
            readFromDisk(key, layer);
    }
    // Called even with an empty list, which clears tiles queued for an earlier view.
    m_downloader.setWanted(downloads, layer);
}

void TileLoader::readFromDisk(const TileKey &key, const TileLayer &layer)
{
    m_busy.insert(key);
    DispatchQueue::global().async([self = QPointer(this), disk = m_disk, key, layer] {
        const std::optional<TileDiskCache::Entry> entry = disk.read(key);
        const QImage image = entry ? decodeTile(entry->data) : QImage();
        std::optional<TileFreshness> expired;
        if (entry && entry->freshness.isExpired(QDateTime::currentDateTimeUtc()))
            expired = entry->freshness;
        DispatchQueue::main().async([self, key, image, expired, layer] {
            if (self)
                self->finishDiskRead(key, image, expired, layer);
        });
    });
}

void TileLoader::finishDiskRead(const TileKey &key, const QImage &image, const std::optional<TileFreshness> &expired,
                                const TileLayer &layer)
{
    m_busy.remove(key);
    if (image.isNull())
        m_notOnDisk.insert(key);
    else
        remember(key, image);
    if (layer.urlTemplate.isEmpty())
        return;
    // A file that does not decode is fetched without validators, even if it had expired: a 304
    // would bring no bytes to replace it.
    if (image.isNull())
        m_downloader.add({key, layer, std::nullopt});
    else if (expired)
        m_downloader.add({key, layer, expired});
}

void TileLoader::storeDownload(const TileKey &key, const QByteArray &data, const TileFreshness &freshness)
{
    // The request has left the downloader's running table by now, so this mark keeps request()
    // from downloading the tile again while it is decoded.
    m_busy.insert(key);
    trimWhenGrown(data.size());
    DispatchQueue::global().async([self = QPointer(this), disk = m_disk, key, data, freshness] {
        const QImage image = decodeTile(data);
        if (!image.isNull())
            disk.write(key, data, freshness);
        DispatchQueue::main().async([self, key, image] {
            if (!self)
                return;
            self->m_busy.remove(key);
            if (image.isNull()) {
                self->m_unavailable.insert(key);
                return;
            }
            self->m_notOnDisk.remove(key);
            self->remember(key, image);
        });
    });
}

void TileLoader::storeFreshness(const TileKey &key, const TileFreshness &freshness)
{
    DispatchQueue::global().async([disk = m_disk, key, freshness] { disk.writeFreshness(key, freshness); });
}

// Trimming walks the whole cache folder, so it runs on the global queue, one walk at a time,
// once at the first download and then each time a few megabytes more have come in.
void TileLoader::trimWhenGrown(qint64 bytesWritten)
{
    // With 5 MB counted, a download of 4 MB passes the 8 MB limit and starts a walk. Bytes
    // arriving during a walk keep adding up, so the first download after it may be due at once.
    const bool due = !m_bytesSinceTrim || *m_bytesSinceTrim + bytesWritten >= kTrimEveryBytes;
    m_bytesSinceTrim = m_bytesSinceTrim.value_or(0) + bytesWritten;
    if (!due || m_trimming)
        return;
    m_trimming = true;
    m_bytesSinceTrim = 0;
    DispatchQueue::global().async([self = QPointer(this), disk = m_disk] {
        disk.trim();
        DispatchQueue::main().async([self] {
            if (self)
                self->m_trimming = false;
        });
    });
}

void TileLoader::remember(const TileKey &key, const QImage &image)
{
    // The cost is in kilobytes: a 256-pixel tile takes 256 * 256 * 4 bytes, a cost of 256, so 192
    // of them fit the budget of 49152. QCache owns the new image and deletes the least recently
    // used ones to make room.
    m_memory.insert(key, new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
    emit tileLoaded();
}
