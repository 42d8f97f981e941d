#include "TileLoader.h"

#include "TileSource.h"
#include "platform/foundation/DispatchQueue.h"

#include <QDateTime>
#include <QPointer>

namespace {
QImage decodeTile(const QByteArray &data)
{
    const QImage image = QImage::fromData(data);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}

TileLoader::TileLoader(TileDiskCache disk, QByteArray userAgent, QObject *parent)
    : QObject(parent), m_disk(std::move(disk)), m_downloader(std::move(userAgent)), m_memory(kMemoryBudgetKilobytes)
{
    connect(&m_downloader, &TileDownloader::downloaded, this, &TileLoader::storeDownload);
    connect(&m_downloader, &TileDownloader::refused, this, [this](const TileKey &key) { m_unavailable.insert(key); });
}

QImage TileLoader::tile(const TileKey &key) const
{
    const QImage *image = m_memory.object(key);
    return image ? *image : QImage();
}

void TileLoader::request(const QList<TileKey> &keys, const TileLayer &layer)
{
    QList<TileKey> downloads;
    for (const TileKey &key : keys) {
        if (m_memory.contains(key) || m_busy.contains(key) || m_unavailable.contains(key))
            continue;
        if (m_notOnDisk.contains(key))
            downloads.append(key);
        else
            readFromDisk(key, layer);
    }
    m_downloader.setWanted(downloads, layer);
}

void TileLoader::readFromDisk(const TileKey &key, const TileLayer &layer)
{
    m_busy.insert(key);
    DispatchQueue::global().async([self = QPointer(this), disk = m_disk, key, layer] {
        const std::optional<TileDiskCache::Entry> entry = disk.read(key);
        const QImage image = entry ? decodeTile(entry->data) : QImage();
        const bool stale = entry && entry->modified.secsTo(QDateTime::currentDateTime()) > kRefreshAfterSeconds;
        DispatchQueue::main().async([self, key, image, stale, layer] {
            if (self)
                self->finishDiskRead(key, image, stale, layer);
        });
    });
}

void TileLoader::finishDiskRead(const TileKey &key, const QImage &image, bool stale, const TileLayer &layer)
{
    m_busy.remove(key);
    if (image.isNull())
        m_notOnDisk.insert(key);
    else
        remember(key, image);
    if ((image.isNull() || stale) && !layer.urlTemplate.isEmpty())
        m_downloader.add({key, layer});
}

void TileLoader::storeDownload(const TileKey &key, const QByteArray &data)
{
    m_busy.insert(key);
    DispatchQueue::global().async([self = QPointer(this), disk = m_disk, key, data] {
        const QImage image = decodeTile(data);
        if (!image.isNull())
            disk.write(key, data);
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

void TileLoader::remember(const TileKey &key, const QImage &image)
{
    m_memory.insert(key, new QImage(image), qMax(1, int(image.sizeInBytes() / 1024)));
    emit tileLoaded();
}
