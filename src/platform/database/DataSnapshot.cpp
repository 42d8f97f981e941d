/*
 * Serves a node either from a value held in memory or from a source that is read on first use.
 * m_deferred marks the second case, and the child keys inside it let children(), childrenCount()
 * and the first step of childSnapshot() work without loading anything. Every other look at a
 * deferred node's value goes through load(), which keeps the result for all copies of the
 * snapshot.
 */
#include "DataSnapshot.h"

#include "KeyOrder.h"

#include <algorithm>
#include <mutex>

// A value still in the database: its path, its source, and once loaded the value itself. A
// node read with its children on demand also knows its child keys.
struct DataSnapshot::Deferred
{
    std::shared_ptr<const SnapshotSource> source;
    DatabasePath path;
    std::optional<QStringList> childKeys;
    std::once_flag once;
    SnapshotSource::Loaded loaded;

    const SnapshotSource::Loaded &load()
    {
        // Copies share this object, so the first caller loads and the others, on other threads
        // too, wait and reuse the result. A failed load is kept as well and is not tried again.
        std::call_once(once, [this] { loaded = source->load(path); });
        return loaded;
    }
};

DataSnapshot DataSnapshot::withChildrenOnDemand(const DatabasePath &path, QStringList childKeys,
                                                std::shared_ptr<const SnapshotSource> source)
{
    DataSnapshot snapshot(path.key(), QVariant());
    snapshot.m_deferred = std::make_shared<Deferred>();
    snapshot.m_deferred->source = std::move(source);
    snapshot.m_deferred->path = path;
    snapshot.m_deferred->childKeys = std::move(childKeys);
    return snapshot;
}

DataSnapshot DataSnapshot::deferredChild(const QString &key) const
{
    DataSnapshot child(key, QVariant());
    child.m_deferred = std::make_shared<Deferred>();
    // The source is shared and childKeys stays unset, so looking below this child loads its whole
    // value.
    child.m_deferred->source = m_deferred->source;
    child.m_deferred->path = m_deferred->path.child(key);
    return child;
}

QVariant DataSnapshot::value() const
{
    return load().value;
}

SnapshotSource::Loaded DataSnapshot::load() const
{
    return m_deferred ? m_deferred->load() : SnapshotSource::Loaded{m_value, std::nullopt};
}

std::optional<DatabaseError> DataSnapshot::forEachChildLeaf(ChildLeafReceiver &receiver,
                                                            const SnapshotSource::Progress &progress) const
{
    // Streams straight from the source, neither using nor filling the value that load() keeps.
    if (m_deferred)
        return m_deferred->source->forEachChildLeaf(m_deferred->path, receiver, progress);
    SnapshotSource::forEachChildLeafOf(m_value, receiver, progress);
    return std::nullopt;
}

QList<DataSnapshot> DataSnapshot::children() const
{
    QList<DataSnapshot> result;
    if (m_deferred && m_deferred->childKeys) {
        for (const QString &key : *m_deferred->childKeys)
            result.append(deferredChild(key));
    } else {
        const QVariant node = value();
        if (node.metaType().id() != QMetaType::QVariantMap)
            return {};
        const QVariantMap map = node.toMap();
        result.reserve(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            result.append(DataSnapshot(it.key(), it.value()));
    }
    // Neither the map's own order nor the order of childKeys is relied on, so both branches end in
    // the same key order.
    std::stable_sort(result.begin(), result.end(), [](const DataSnapshot &a, const DataSnapshot &b) {
        return KeyOrder::lessThan(a.m_key, b.m_key);
    });
    return result;
}

qsizetype DataSnapshot::childrenCount() const
{
    if (m_deferred && m_deferred->childKeys)
        return m_deferred->childKeys->size();
    const QVariant node = value();
    return node.metaType().id() == QMetaType::QVariantMap ? node.toMap().size() : 0;
}

DataSnapshot DataSnapshot::childSnapshot(const QString &path) const
{
    QStringList keys = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (keys.isEmpty())
        return *this;
    if (m_deferred && m_deferred->childKeys) {
        // A deferred child reports exists() as true without loading, so an absent key must give a
        // plain null snapshot instead.
        if (!m_deferred->childKeys->contains(keys.first()))
            return DataSnapshot(keys.last(), QVariant());
        const DataSnapshot child = deferredChild(keys.takeFirst());
        // For "a/b/c" this makes the deferred child a and asks it for "b/c". That child has no
        // childKeys, so the rest is resolved on its loaded value by the loop below. With nothing
        // left, the child is returned unloaded.
        return child.childSnapshot(keys.join(QLatin1Char('/')));
    }
    QVariant node = value();
    for (const QString &key : keys) {
        // A path that runs on below a leaf or an absent key names a missing node.
        if (node.metaType().id() != QMetaType::QVariantMap)
            return DataSnapshot(keys.last(), QVariant());
        node = node.toMap().value(key);
    }
    return DataSnapshot(keys.last(), node);
}
