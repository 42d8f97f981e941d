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
    QString dir = overridePath();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dir);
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
