/*
 * Checks an object name by splitting it at "/" and testing each part, and returns the first
 * problem as an InvalidName error that quotes the whole name.
 */
#include "StoragePath.h"

namespace StoragePath {

namespace {
std::optional<QString> partProblem(const QString &part)
{
    if (part.isEmpty())
        return QStringLiteral("it has an empty part (a leading, trailing or doubled \"/\")");
    // Only a whole part is compared, so "a..b" passes.
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return QStringLiteral("\".\" and \"..\" are not allowed as parts");
    for (QChar c : part) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("it contains a control character");
    }
    return std::nullopt;
}
}

std::optional<StorageError> validationError(const QString &fullPath)
{
    if (fullPath.isEmpty())
        return StorageError{StorageError::Kind::InvalidName, QStringLiteral("The store's root is not an object")};
    // split keeps empty parts, so "/a", "a/" and "a//b" each yield one for partProblem to refuse.
    for (const QString &part : fullPath.split(QLatin1Char('/'))) {
        if (auto problem = partProblem(part)) {
            return StorageError{StorageError::Kind::InvalidName,
                                QStringLiteral("Invalid object name \"%1\": %2").arg(fullPath, *problem)};
        }
    }
    return std::nullopt;
}

}
