/*
 * Loads a node and hands its direct children to a receiver in the map's key order; a node that is
 * not a map yields no calls.
 */
#include "SnapshotSource.h"

#include <QVariantMap>

namespace {
// Progress is told about this often: often enough for a bar, rarely enough to cost nothing.
constexpr qsizetype kChildrenPerProgress = 4096;
}

std::optional<DatabaseError> SnapshotSource::forEachChildLeaf(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                              const Progress &progress) const
{
    const Loaded loaded = load(path);
    if (loaded.error)
        return loaded.error;
    forEachChildLeafOf(loaded.value, receiver, progress);
    return std::nullopt;
}

void SnapshotSource::forEachChildLeafOf(const QVariant &node, ChildLeafReceiver &receiver, const Progress &progress)
{
    if (node.typeId() != QMetaType::QVariantMap)
        return;
    // The type check above makes this cast valid; the reference lives only as long as `node`.
    const auto &children = *static_cast<const QVariantMap *>(node.constData());
    qsizetype visited = 0;
    for (auto child = children.cbegin(); child != children.cend(); ++child) {
        receiver.child(child.key(), child.value());
        // With 10000 children progress gets 0.4096 and 0.8192; a final 1.0 comes only when the
        // count is a multiple of 4096.
        if (progress && ++visited % kChildrenPerProgress == 0)
            progress(double(visited) / double(children.size()));
    }
}
