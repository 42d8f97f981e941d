#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Replaces a small file so that a crash, a full disk or any failed step leaves either the old
// contents or the new ones, never a mix or an empty file: the new contents go to a temporary
// file beside it, which is flushed, synced and checked before it is renamed over the file.
// The file that is replaced is kept as `previousCopyPath` (when given), so one good copy stays
// on disk even if the file itself is later damaged in place.
class DurableFile
{
public:
    // Who may read the new file: whatever the process's file mode mask allows, or its owner
    // alone (a secret), from the moment it is created.
    enum class Readers { Default, OwnerOnly };

    // Returns why the file could not be replaced; the old file is then left as it was.
    static std::optional<QString> replace(const QString &path, const QByteArray &contents,
                                          const QString &previousCopyPath = {}, Readers readers = Readers::Default);
};
