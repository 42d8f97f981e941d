#pragma once

#include "DatabaseError.h"

#include <QStringList>
#include <optional>

// A location in the database tree as its list of keys from the root. Building a path never
// fails; whether its keys are acceptable is asked separately (validationError), so that a bad
// key surfaces as an error value of the operation that uses it.
class DatabasePath
{
public:
    DatabasePath() = default;
    explicit DatabasePath(QStringList components) : m_components(std::move(components)) {}

    // One or more levels deeper: "/" inside `pathString` separates keys, empty pieces are
    // dropped ("a//b/" is a then b), as the hosted database reads it.
    DatabasePath child(const QString &pathString) const;
    DatabasePath parent() const;

    // The last key; empty at the root.
    QString key() const { return m_components.isEmpty() ? QString() : m_components.last(); }
    const QStringList &components() const { return m_components; }
    int depth() const { return int(m_components.size()); }
    bool isRoot() const { return m_components.isEmpty(); }

    // True when `other` is this location or lies below it.
    bool contains(const DatabasePath &other) const;
    // True when one of the two lies at or below the other: a change at one affects the other.
    bool overlaps(const DatabasePath &other) const { return contains(other) || other.contains(*this); }
    // The keys of `descendant` below this location (it must be contained).
    QStringList relativeComponents(const DatabasePath &descendant) const;

    // "/a/b", or "/" for the root: for messages.
    QString toString() const;

    // The first refused key of the path, or a path deeper than the limit.
    std::optional<DatabaseError> validationError() const;

    bool operator==(const DatabasePath &other) const = default;

private:
    QStringList m_components;
};
