#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// An immutable copy of one node's value at the moment it was read. The value is a QVariantMap
// of text keys to maps, or a QString, qint64, double or bool; a missing node is a null QVariant.
// Copies share the data, so passing snapshots around is cheap.
class DataSnapshot
{
public:
    DataSnapshot() = default;
    DataSnapshot(QString key, QVariant value) : m_key(std::move(key)), m_value(std::move(value)) {}

    // The node's last path component; empty for the root.
    QString key() const { return m_key; }
    QVariant value() const { return m_value; }
    bool exists() const { return m_value.isValid(); }

    // The children in the hosted database's key order; none for a leaf or a missing node.
    QList<DataSnapshot> children() const;
    qsizetype childrenCount() const;
    // The node at `path` below this one ("a" or "a/b"); a snapshot of a missing node when absent.
    DataSnapshot childSnapshot(const QString &path) const;

private:
    QString m_key;
    QVariant m_value;
};
