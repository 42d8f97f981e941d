#pragma once

#include "StorageError.h"

#include <QStringList>
#include <optional>

// An object name in the file store: parts separated by "/" ("images/a b+c.jpg"). Blanks, "+"
// and any other printable character are allowed in a part. A name that is empty, starts or ends
// with "/", has an empty part ("a//b"), a "." or ".." part, or a control character is refused,
// so that no name can reach outside the store or alias another one.
namespace StoragePath {

std::optional<StorageError> validationError(const QString &fullPath);

}
