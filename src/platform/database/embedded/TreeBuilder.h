#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include "RecentStrings.h"

// Rebuilds a node's value from its stored leaves. Leaves arrive as paths relative to the node
// ("a/b", UTF-8, "/" between keys; empty when the node itself is a leaf) in an order where every
// subtree's leaves are adjacent, as a sort of the full paths gives. One pass, keeping only the
// maps along the current path open, so a subtree of n leaves costs n steps and each key is
// converted to a QString once.
class TreeBuilder
{
public:
    TreeBuilder();

    void addLeaf(QByteArrayView relativePath, QVariant value);
    // The node's value: a map, a leaf value, or null when no leaf was added.
    QVariant take();

private:
    struct Frame
    {
        QByteArray key;
        QVariantMap members;
    };

    void closeFramesDownTo(qsizetype depth);

    QList<Frame> m_open; // m_open[0] is the node itself; m_open[i] is the i-th key below it
    QVariant m_leaf;
    RecentStrings m_leafKeys;
};
