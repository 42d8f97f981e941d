/*
 * Reads and rebuilds paths in nested QVariantMaps; a replacement copies the maps along the path
 * and leaves the given tree unchanged.
 */
#include "ValueTree.h"

namespace ValueTree {

QVariant valueAt(const QVariant &tree, const QStringList &components)
{
    QVariant node = tree;
    for (const QString &key : components) {
        if (node.metaType().id() != QMetaType::QVariantMap)
            return {};
        node = node.toMap().value(key);
    }
    return node;
}

namespace {
QVariant replaced(const QVariant &node, const QStringList &components, qsizetype depth, const QVariant &value)
{
    if (depth == components.size())
        return value;
    // A plain value in the way is discarded for an empty map.
    QVariantMap map = node.metaType().id() == QMetaType::QVariantMap ? node.toMap() : QVariantMap();
    const QString &key = components.at(depth);
    QVariant child = replaced(map.value(key), components, depth + 1, value);
    if (child.isValid())
        map.insert(key, std::move(child));
    else
        map.remove(key);
    // Null at a/b in {a: {b: 1}} empties a's map, which returns null here, so the parent removes a
    // too.
    return map.isEmpty() ? QVariant() : QVariant(map);
}
}

QVariant withValueAt(const QVariant &tree, const QStringList &components, const QVariant &value)
{
    return replaced(tree, components, 0, value);
}

}
