#pragma once

#include <QStringList>
#include <QVariant>

// Reading and replacing nodes inside a value tree held as nested QVariantMaps (null = missing).
namespace ValueTree {

// The node at `components` below `tree`; null when any part is missing.
QVariant valueAt(const QVariant &tree, const QStringList &components);
// `tree` with the node at `components` replaced by `value`. A null value removes the node,
// and maps left empty by that are removed too, as the database drops empty nodes.
QVariant withValueAt(const QVariant &tree, const QStringList &components, const QVariant &value);

}
