#pragma once

#include "TileDiskCache.h"
#include "TileDownloader.h"
#include "TileKey.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>

// Brings tiles into memory for drawing: from a memory cache, else from the disk cache, else from
// the layer's tile server (then kept on disk). Files are read and pictures decoded on the global
// queue; the results arrive on the main thread. Tiles on disk older than a week are drawn and
// fetched again.
class TileLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kRefreshAfterSeconds = 7 * 24 * 3600;
    static constexpr int kMemoryBudgetKilobytes = 48 * 1024;

    TileLoader(TileDiskCache disk, QByteArray userAgent, QObject *parent = nullptr);

    // The decoded tile if it is in memory; a null image otherwise. Does not load.
    QImage tile(const TileKey &key) const;
    // Starts loading those of `keys` (most wanted first) that are not in memory. Tiles wanted
    // earlier but missing here are no longer fetched from the server. Main thread.
    void request(const QList<TileKey> &keys, const TileLayer &layer);
    const TileDownloader &downloader() const { return m_downloader; }

signals:
    void tileLoaded();

private:
    void readFromDisk(const TileKey &key, const TileLayer &layer);
    void finishDiskRead(const TileKey &key, const QImage &image, bool stale, const TileLayer &layer);
    void storeDownload(const TileKey &key, const QByteArray &data);
    void remember(const TileKey &key, const QImage &image);

    TileDiskCache m_disk;
    TileDownloader m_downloader;
    QCache<TileKey, QImage> m_memory;
    QSet<TileKey> m_busy;        // being read from disk, or decoded after a download
    QSet<TileKey> m_notOnDisk;
    QSet<TileKey> m_unavailable; // refused by the server, or not a picture
};
