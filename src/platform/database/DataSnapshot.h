#pragma once

#include "DatabasePath.h"
#include "SnapshotSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// An immutable copy of one node's value at the moment it was read. The value is a QVariantMap
// of text keys to maps, or a QString, qint64, double or bool; a missing node is a null QVariant.
// Copies share the data, so passing snapshots around is cheap.
//
// A snapshot read with its children on demand holds only the child keys at first; each child's
// value is loaded when it is first asked for, as it stood at the moment of the read, so a large
// subtree costs only what is looked at.
class DataSnapshot
{
public:
    DataSnapshot() = default;
    DataSnapshot(QString key, QVariant value) : m_key(std::move(key)), m_value(std::move(value)) {}
    // The map node at `path`, whose children were `childKeys` at the read.
    static DataSnapshot withChildrenOnDemand(const DatabasePath &path, QStringList childKeys,
                                             std::shared_ptr<const SnapshotSource> source);

    // The node's last path component; empty for the root.
    QString key() const { return m_key; }
    // Loads the value first when it was deferred; null when that load failed.
    QVariant value() const;
    // The value with the error of a deferred load that failed. A deferred load reads the
    // database file, so callers on the main thread use value() only on small nodes.
    SnapshotSource::Loaded load() const;
    bool exists() const { return m_deferred || m_value.isValid(); }

    // Hands the children's leaves to `receiver`, child after child, in the order the source keeps
    // them (not necessarily the key order of children()), without holding the children in memory
    // where the snapshot reads on demand (see SnapshotSource); the error of a deferred read that
    // failed part way, after the children read before it.
    std::optional<DatabaseError> forEachChildLeaf(ChildLeafReceiver &receiver,
                                                  const SnapshotSource::Progress &progress = {}) const;
    // The children in the hosted database's key order; none for a leaf or a missing node.
    QList<DataSnapshot> children() const;
    qsizetype childrenCount() const;
    // The node at `path` below this one ("a" or "a/b"); a snapshot of a missing node when absent.
    DataSnapshot childSnapshot(const QString &path) const;

private:
    struct Deferred;

    DataSnapshot deferredChild(const QString &key) const;

    QString m_key;
    QVariant m_value;
    std::shared_ptr<Deferred> m_deferred;
};
