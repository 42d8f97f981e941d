/*
 * Works out the folder anew on each call: a path given to setPath wins, without a check that it
 * exists, then an existing pictures folder, then home.
 */
#include "PhotoLibraryFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &chosenPath()
{
    static QString path;
    return path;
}
}

QString PhotoLibraryFolder::path()
{
    if (!chosenPath().isEmpty())
        return chosenPath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void PhotoLibraryFolder::setPath(const QString &path)
{
    chosenPath() = path;
}
