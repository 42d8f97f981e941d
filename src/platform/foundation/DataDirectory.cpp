#include "DataDirectory.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
}

QString DataDirectory::path()
{
    // Asked on hot paths (every fix reads the permission state): create the folder once.
    static QString created;
    QString dir = overridePath();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir != created) {
        QDir().mkpath(dir);
        created = dir;
    }
    return dir;
}

void DataDirectory::setPath(const QString &path)
{
    overridePath() = QDir(path).absolutePath();
}

QString DataDirectory::filePath(const QString &name)
{
    return QDir(path()).filePath(name);
}
