#pragma once

#include "TileDiskCache.h"
#include "TileDownloader.h"
#include "TileKey.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <optional>

// Brings tiles into memory for drawing: from a memory cache, else from the disk cache, else from
// the layer's tile server (then kept on disk, which is trimmed to its capacity as it grows).
// Files are read and pictures decoded on the global queue; the results arrive on the main
// thread. A tile on disk past the lifetime its server gave it is drawn and revalidated.
class TileLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMemoryBudgetKilobytes = 48 * 1024;
    // The disk cache is trimmed at the first download and after each this many bytes more.
    static constexpr qint64 kTrimEveryBytes = 8 * 1024 * 1024;

    // A tile server that does not answer is left alone for `hostRestMilliseconds`.
    TileLoader(TileDiskCache disk, QByteArray userAgent,
               int hostRestMilliseconds = TileDownloader::kHostRestMilliseconds, QObject *parent = nullptr);

    // The decoded tile if it is in memory; a null image otherwise. Does not load.
    QImage tile(const TileKey &key) const;
    // Starts loading those of `keys` (most wanted first) that are not in memory. Tiles wanted
    // earlier but missing here are no longer fetched from the server. Main thread.
    void request(const QList<TileKey> &keys, const TileLayer &layer);
    const TileDownloader &downloader() const { return m_downloader; }

signals:
    void tileLoaded();
    // A tile server that failed may answer again: the wanted tiles are worth requesting anew.
    void serverMayAnswerAgain();

private:
    void readFromDisk(const TileKey &key, const TileLayer &layer);
    void finishDiskRead(const TileKey &key, const QImage &image, const std::optional<TileFreshness> &expired,
                        const TileLayer &layer);
    void storeDownload(const TileKey &key, const QByteArray &data, const TileFreshness &freshness);
    void storeFreshness(const TileKey &key, const TileFreshness &freshness);
    void trimWhenGrown(qint64 bytesWritten);
    void remember(const TileKey &key, const QImage &image);

    TileDiskCache m_disk;
    TileDownloader m_downloader;
    QCache<TileKey, QImage> m_memory;
    QSet<TileKey> m_busy;        // being read from disk, or decoded after a download
    QSet<TileKey> m_notOnDisk;
    QSet<TileKey> m_unavailable; // refused by the server, or not a picture
    std::optional<qint64> m_bytesSinceTrim; // nothing before the first download
    bool m_trimming = false;
};
