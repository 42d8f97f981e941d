/*
 * Keeps a tile as two files side by side, its bytes and its freshness as JSON, in folders by
 * layer, zoom level and column. Reading or writing a tile renews its file time, which trim() takes
 * as the last use, so the order of removal needs no separate index.
 */
#include "TileDiskCache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace {
// Cuts by length without looking, so the path must end in ".tile": "3/1/2.tile" gives
// "3/1/2.meta".
QString metaPathFor(const QString &tilePath)
{
    return tilePath.chopped(int(qstrlen(".tile"))) + QStringLiteral(".meta");
}

// The data goes to a temporary file that commit() puts in place, so after a failed or short write
// the previous file is still whole.
bool writeAtomically(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// The file time only: an open file of any mode may set it.
void markUsed(QFile &file)
{
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

struct CachedTile
{
    QString path;
    qint64 bytes;
    QDateTime lastUsed;
};
}

QString TileDiskCache::filePath(const TileKey &key) const
{
    return QStringLiteral("%1/%2/%3/%4/%5.tile").arg(m_root, key.layer).arg(key.z).arg(key.x).arg(key.y);
}

std::optional<TileDiskCache::Entry> TileDiskCache::read(const TileKey &key) const
{
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Entry entry{file.readAll(), {}};
    // An empty file counts as a miss, and its time is not renewed.
    if (entry.data.isEmpty())
        return std::nullopt;
    markUsed(file);
    // A tile whose freshness file cannot be opened is still returned, with default freshness.
    QFile meta(metaPathFor(file.fileName()));
    if (meta.open(QIODevice::ReadOnly))
        entry.freshness = TileFreshness::fromJson(QJsonDocument::fromJson(meta.readAll()).object());
    return entry;
}

bool TileDiskCache::write(const TileKey &key, const QByteArray &data, const TileFreshness &freshness) const
{
    return writeAtomically(filePath(key), data) && writeFreshness(key, freshness);
}

bool TileDiskCache::writeFreshness(const TileKey &key, const TileFreshness &freshness) const
{
    const QString path = filePath(key);
    if (!writeAtomically(metaPathFor(path), QJsonDocument(freshness.toJson()).toJson(QJsonDocument::Compact)))
        return false;
    // Storing freshness alone counts as a use as well. Failing to open the tile does not change
    // the result.
    QFile tile(path);
    if (tile.open(QIODevice::ReadOnly))
        markUsed(tile);
    return true;
}

qint64 TileDiskCache::trim() const
{
    QList<CachedTile> tiles;
    qint64 total = 0;
    QDirIterator it(m_root, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo tile(it.next());
        const qint64 bytes = tile.size() + QFileInfo(metaPathFor(tile.filePath())).size();
        tiles.append({tile.filePath(), bytes, tile.lastModified()});
        total += bytes;
    }
    if (total <= m_capacityBytes)
        return total;
    // Oldest first, and only until the rest fits: with room for 100 and tiles of 50, 40 and 30,
    // removing the 50 is enough.
    std::sort(tiles.begin(), tiles.end(),
              [](const CachedTile &a, const CachedTile &b) { return a.lastUsed < b.lastUsed; });
    for (const CachedTile &tile : tiles) {
        if (total <= m_capacityBytes)
            break;
        QFile::remove(metaPathFor(tile.path));
        // A tile that cannot be removed stays in the total, and the loop goes on to the next.
        if (QFile::remove(tile.path))
            total -= tile.bytes;
    }
    return total;
}
