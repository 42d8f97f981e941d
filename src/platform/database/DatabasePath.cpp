/*
 * Derives new paths from a list of keys and compares paths key by key. No method here changes an
 * existing path, and only validationError() judges the keys.
 */
#include "DatabasePath.h"

#include "DatabaseKey.h"

DatabasePath DatabasePath::child(const QString &pathString) const
{
    QStringList components = m_components;
    components.append(pathString.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    return DatabasePath(components);
}

DatabasePath DatabasePath::parent() const
{
    // The length is held at zero or above, so the parent of the root is the root again.
    return DatabasePath(m_components.mid(0, std::max<qsizetype>(0, m_components.size() - 1)));
}

bool DatabasePath::contains(const DatabasePath &other) const
{
    // std::equal reads as many keys from `other` as this path has, so a shorter one must be turned
    // away first. Whole keys are compared: /a/b contains /a/b/c but not /a/bc.
    if (other.m_components.size() < m_components.size())
        return false;
    return std::equal(m_components.cbegin(), m_components.cend(), other.m_components.cbegin());
}

QStringList DatabasePath::relativeComponents(const DatabasePath &descendant) const
{
    Q_ASSERT(contains(descendant));
    return descendant.m_components.mid(m_components.size());
}

QString DatabasePath::toString() const
{
    return QLatin1Char('/') + m_components.join(QLatin1Char('/'));
}

std::optional<DatabaseError> DatabasePath::validationError() const
{
    for (const QString &key : m_components) {
        if (auto problem = DatabaseKey::problem(key)) {
            // One arg() call fills all three places together, so a "%2" inside a key is not taken
            // for a placeholder.
            return DatabaseError{DatabaseError::Kind::InvalidPath,
                                 QStringLiteral("Invalid key \"%1\" in path \"%2\": %3")
                                     .arg(key, toString(), *problem)};
        }
    }
    if (depth() > DatabaseKey::kMaxDepth) {
        return DatabaseError{DatabaseError::Kind::InvalidPath,
                             QStringLiteral("Path \"%1\" is %2 levels deep; the limit is %3")
                                 .arg(toString()).arg(depth()).arg(DatabaseKey::kMaxDepth)};
    }
    return std::nullopt;
}
