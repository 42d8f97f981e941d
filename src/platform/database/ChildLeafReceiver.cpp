/*
 * Supplies the default child(), which walks a value held in memory depth first and reports it
 * through the receiver's own beginChild, leaf and endChild.
 */
#include "ChildLeafReceiver.h"

#include <QVariantMap>

namespace {
// The leaves of `value` below `path` (UTF-8, "/" between keys) in key order.
void handLeaves(const QVariant &value, QByteArray &path, ChildLeafReceiver &receiver)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        receiver.leaf(path, value);
        return;
    }
    // One buffer serves the whole walk: for a holding b and c it reads "a", "a/b", "a", "a/c",
    // then is empty again. An empty map reports no leaf.
    const qsizetype depth = path.size();
    const auto &members = *static_cast<const QVariantMap *>(value.constData());
    for (auto member = members.cbegin(); member != members.cend(); ++member) {
        if (depth > 0)
            path.append('/');
        path.append(member.key().toUtf8());
        handLeaves(member.value(), path, receiver);
        path.truncate(depth);
    }
}
}

void ChildLeafReceiver::child(const QString &key, const QVariant &value)
{
    beginChild(key.toUtf8());
    QByteArray path;
    handLeaves(value, path, *this);
    endChild();
}
