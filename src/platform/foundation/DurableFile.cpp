/*
 * Writes the new contents to a ".new" file, syncs it, moves the old file aside if a copy is
 * wanted, renames the new file into place and syncs the folder. The order matters: the old file is
 * not touched until the new contents are on disk. Failures are returned as text, and one that
 * comes before the new file is in place also removes the temporary file.
 */
#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Reads errno, so it must be called right after the failed system call, before any cleanup that
// could change it.
QString systemError(const QString &step, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(step, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Writes, flushes and syncs the whole of `contents` into a new file at `path`.
std::optional<QString> writeSynced(const QString &path, const QByteArray &contents, DurableFile::Readers readers)
{
    QFile file(path);
    // A file left over from an earlier attempt keeps its mode when opened again.
    file.remove();
    // NewOnly refuses an existing file, so the owner-only mode is set by the creation itself and
    // there is no moment with wider access.
    const bool opened = readers == DurableFile::Readers::OwnerOnly
        ? file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        : file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!opened)
        return QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    // A short write counts as a failure. The flush must come before fsync, which only covers what
    // has left Qt's own buffer.
    if (file.write(contents) != contents.size() || !file.flush())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    if (::fsync(file.handle()) != 0)
        return systemError(QStringLiteral("cannot sync"), path);
    file.close();
    // Closing can itself report a write error, so the result is checked once more before the file
    // is trusted to replace the old one.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot close %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

// Makes the renames in the file's folder durable too.
std::optional<QString> syncFolder(const QString &filePath)
{
    const QString folder = QFileInfo(filePath).absolutePath();
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return systemError(QStringLiteral("cannot open"), folder);
    const bool synced = ::fsync(descriptor) == 0;
    // The message is built before the descriptor is closed, because close() may overwrite errno.
    const auto error = synced ? std::nullopt : std::optional(systemError(QStringLiteral("cannot sync"), folder));
    ::close(descriptor);
    return error;
}

// rename() replaces an existing target in one step, whereas QFile::rename refuses when the target
// exists.
bool renamePath(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
}

std::optional<QString> DurableFile::replace(const QString &path, const QByteArray &contents,
                                            const QString &previousCopyPath, Readers readers)
{
    const QString temporary = path + QStringLiteral(".new");
    if (auto error = writeSynced(temporary, contents, readers)) {
        QFile::remove(temporary);
        return error;
    }
    // On the first write there is no old file to move, and trying to would fail the whole
    // replacement.
    const bool keepCopy = !previousCopyPath.isEmpty() && QFileInfo::exists(path);
    if (keepCopy && !renamePath(path, previousCopyPath)) {
        const QString error = systemError(QStringLiteral("cannot keep the previous copy as"), previousCopyPath);
        QFile::remove(temporary);
        return error;
    }
    if (!renamePath(temporary, path)) {
        const QString error = systemError(QStringLiteral("cannot rename the new file to"), path);
        // The old file has already been moved away by now, so it is put back under its own name.
        if (keepCopy)
            renamePath(previousCopyPath, path);
        QFile::remove(temporary);
        return error;
    }
    return syncFolder(path);
}
