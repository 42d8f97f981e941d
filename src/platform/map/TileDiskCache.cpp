#include "TileDiskCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString TileDiskCache::filePath(const TileKey &key) const
{
    return QStringLiteral("%1/%2/%3/%4/%5.tile").arg(m_root, key.layer).arg(key.z).arg(key.x).arg(key.y);
}

std::optional<TileDiskCache::Entry> TileDiskCache::read(const TileKey &key) const
{
    QFile file(filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Entry entry{file.readAll(), QFileInfo(file).lastModified()};
    if (entry.data.isEmpty())
        return std::nullopt;
    return entry;
}

bool TileDiskCache::write(const TileKey &key, const QByteArray &data) const
{
    const QString path = filePath(key);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}
