#pragma once

#include "TileKey.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

// Tiles as the server sent them, one file per tile under a root folder:
// <root>/<layer>/<z>/<x>/<y>.tile. Safe to use from several threads at once.
class TileDiskCache
{
public:
    struct Entry
    {
        QByteArray data;
        QDateTime modified;
    };

    explicit TileDiskCache(QString root) : m_root(std::move(root)) {}

    QString root() const { return m_root; }
    QString filePath(const TileKey &key) const;
    std::optional<Entry> read(const TileKey &key) const;
    // Replaces the file atomically, so a reader never sees half a tile.
    bool write(const TileKey &key, const QByteArray &data) const;

private:
    QString m_root;
};
