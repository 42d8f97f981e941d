#pragma once

#include "TileFreshness.h"
#include "TileKey.h"

#include <QByteArray>
#include <optional>

// Tiles as the server sent them, one file per tile under a root folder,
// <root>/<layer>/<z>/<x>/<y>.tile, with what the server said about its freshness beside it in
// <y>.meta. A tile's file time is when it was last drawn: the least recently used go first when
// the cache outgrows its capacity. Safe to use from several threads at once.
class TileDiskCache
{
public:
    static constexpr qint64 kDefaultCapacityBytes = 300LL * 1024 * 1024;

    struct Entry
    {
        QByteArray data;
        TileFreshness freshness; // expired when the file beside the tile is missing
    };

    explicit TileDiskCache(QString root, qint64 capacityBytes = kDefaultCapacityBytes)
        : m_root(std::move(root)), m_capacityBytes(capacityBytes)
    {
    }

    QString root() const { return m_root; }
    qint64 capacityBytes() const { return m_capacityBytes; }
    QString filePath(const TileKey &key) const;
    // The tile, marked as just used.
    std::optional<Entry> read(const TileKey &key) const;
    // Replace the files atomically, so a reader never sees half a tile.
    bool write(const TileKey &key, const QByteArray &data, const TileFreshness &freshness) const;
    bool writeFreshness(const TileKey &key, const TileFreshness &freshness) const;
    // Removes the least recently used tiles until the cache fits its capacity; returns the bytes
    // it holds then.
    qint64 trim() const;

private:
    QString m_root;
    qint64 m_capacityBytes;
};
