/*
 * Keeps a stack of open maps, one per key along the current path, and stores a map in its parent
 * only once a leaf outside it arrives or take() is called.
 */
#include "TreeBuilder.h"

#include <QVarLengthArray>

TreeBuilder::TreeBuilder()
{
    // The root frame is never closed, so m_open.last() always exists.
    m_open.append(Frame{});
}

void TreeBuilder::addLeaf(QByteArrayView relativePath, QVariant value)
{
    if (relativePath.isEmpty()) {
        m_leaf = std::move(value);
        return;
    }
    QVarLengthArray<QByteArrayView, 32> keys;
    for (qsizetype start = 0;;) {
        const qsizetype slash = relativePath.indexOf('/', start);
        keys.append(relativePath.sliced(start, (slash < 0 ? relativePath.size() : slash) - start));
        if (slash < 0)
            break;
        start = slash + 1;
    }

    // Keep the open maps this leaf shares with the previous one; close the rest.
    const qsizetype mapKeys = keys.size() - 1;
    qsizetype shared = 0;
    while (shared < mapKeys && shared + 1 < m_open.size() && m_open[shared + 1].key == keys[shared])
        ++shared;
    // After "a/b/c", the leaf "a/d" shares one key: the root and "a" stay open, "b" is closed.
    closeFramesDownTo(shared + 1);
    // Frames outlive this call, so they copy their keys.
    for (qsizetype i = shared; i < mapKeys; ++i)
        m_open.append(Frame{keys[i].toByteArray(), {}});
    // Sorted input mostly arrives in map order, so the end is the right place to insert.
    QVariantMap &members = m_open.last().members;
    members.insert(members.cend(), m_leafKeys.fromUtf8(keys.last()), std::move(value));
}

QVariant TreeBuilder::take()
{
    closeFramesDownTo(1);
    QVariantMap root = std::move(m_open.first().members);
    m_open.first().members.clear();
    if (!root.isEmpty())
        return root;
    return std::exchange(m_leaf, QVariant());
}

void TreeBuilder::closeFramesDownTo(qsizetype depth)
{
    while (m_open.size() > depth) {
        Frame frame = m_open.takeLast();
        QVariantMap &parent = m_open.last().members;
        // The end is only a hint: "k!" arrives before "k/x", so "k" is closed after it yet sorts
        // first, and QMap still places it correctly.
        parent.insert(parent.cend(), QString::fromUtf8(frame.key), QVariant(std::move(frame.members)));
    }
}
