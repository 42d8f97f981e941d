#pragma once

#include <QString>
#include <optional>

// The folder --data-dir names must hold all of the app's state: an existing folder the app may
// write to, or a path where one can be made.
namespace DataDirectoryOption {

// Why `path` cannot be the data directory ("is a file", "is under the file \"/a/b\"", ...);
// nothing when it can. Looks only: writes nothing.
std::optional<QString> problem(const QString &path);

// Makes the folder and any missing parents; why it could not, or nothing.
std::optional<QString> make(const QString &path);

}
