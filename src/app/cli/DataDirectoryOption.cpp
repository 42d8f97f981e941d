/*
 * Tells from the file system whether a path is, or could become, a writable folder, judging a
 * missing path by its nearest existing ancestor, and creates it as a separate step.
 */
#include "DataDirectoryOption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {
bool isWritableFolder(const QString &path)
{
    // Making an entry in a folder takes search permission as well as write permission, so both are
    // asked for.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}
}

namespace DataDirectoryOption {

std::optional<QString> problem(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isDir())
            return QStringLiteral("is not a folder");
        if (!isWritableFolder(info.absoluteFilePath()))
            return QStringLiteral("is not writable");
        return std::nullopt;
    }
    // The nearest part of the path that exists must be a folder where the rest can be made.
    QString existing = QDir::cleanPath(info.absoluteFilePath());
    // With only /a present, /a/b/c climbs to /a/b and then to /a; the test for the root ends the
    // climb.
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    if (!QFileInfo(existing).isDir())
        return QStringLiteral("is under the file \"%1\"").arg(existing);
    if (!isWritableFolder(existing))
        return QStringLiteral("cannot be made: \"%1\" is not writable").arg(existing);
    return std::nullopt;
}

std::optional<QString> make(const QString &path)
{
    // mkpath() also succeeds for a folder that already exists.
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return std::nullopt;
    return QStringLiteral("cannot be made");
}

}
