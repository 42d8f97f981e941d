#include "SnapshotSource.h"

#include <QVariantMap>

namespace {
// Progress is told about this often: often enough for a bar, rarely enough to cost nothing.
constexpr qsizetype kChildrenPerProgress = 4096;
}

std::optional<DatabaseError> SnapshotSource::forEachChild(const DatabasePath &path, const ChildVisitor &visit,
                                                          const Progress &progress) const
{
    const Loaded loaded = load(path);
    if (loaded.error)
        return loaded.error;
    forEachChildOf(loaded.value, visit, progress);
    return std::nullopt;
}

void SnapshotSource::forEachChildOf(const QVariant &node, const ChildVisitor &visit, const Progress &progress)
{
    if (node.typeId() != QMetaType::QVariantMap)
        return;
    const auto &children = *static_cast<const QVariantMap *>(node.constData());
    qsizetype visited = 0;
    for (auto child = children.cbegin(); child != children.cend(); ++child) {
        visit(child.key(), child.value());
        if (progress && ++visited % kChildrenPerProgress == 0)
            progress(double(visited) / double(children.size()));
    }
}
