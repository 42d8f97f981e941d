#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

// One running app per data directory: two at once could each make an install key, and the
// routes recorded under the key that is not kept would be hidden. The lock is a file in the
// data directory, held from the start to the end of the process; a lock left by a process that
// is no longer running is taken over.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &dataDirectory);

    // Takes the lock, waiting up to `waitMs` for another holder to let go; why it could not
    // (naming the holder's process), or nothing once it is held.
    std::optional<QString> take(int waitMs);

private:
    QString holder() const;

    QString m_dataDirectory;
    QLockFile m_file;
};
