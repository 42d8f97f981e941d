/*
 * Works out the data folders anew on each call from the program's resolved location, and takes the
 * first folder that has the wanted file, so build tree data hides installed data.
 */
#include "DataSearchPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Set by the build (src/platform/foundation/CMakeLists.txt).
const QString kBuildTree = QStringLiteral(TACHORA_BUILD_TREE);
const QString kBuildTreeData = QStringLiteral(TACHORA_BUILD_TREE_DATA);
const QString kDataFromProgram = QStringLiteral(TACHORA_DATA_FROM_PROGRAM);

bool runsFromBuildTree(const QString &programFolder)
{
    // The canonical path is empty when the build tree does not exist; without the check, the lone
    // slash would then match any absolute path. The added slashes keep /work/build2 from passing
    // as part of /work/build.
    const QString tree = QFileInfo(kBuildTree).canonicalFilePath();
    return !tree.isEmpty() && (programFolder + QLatin1Char('/')).startsWith(tree + QLatin1Char('/'));
}
}

QStringList DataSearchPath::folders()
{
    // The program's own path is known only once the application object exists.
    if (!QCoreApplication::instance())
        return {};
    const QString programFolder = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    QStringList folders;
    if (runsFromBuildTree(programFolder))
        folders << kBuildTreeData;
    folders << QDir::cleanPath(programFolder + QLatin1Char('/') + kDataFromProgram);
    return folders;
}

QString DataSearchPath::find(const QString &relativePath)
{
    for (const QString &folder : folders()) {
        const QString path = QDir(folder).filePath(relativePath);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}
