/*
 * Sorts an address by kind and answers with a reason, or with nullopt when it may be loaded. Web
 * addresses pass on scheme and host alone; file addresses must also resolve to a place inside the
 * store folder.
 */
#include "ImageAddressPolicy.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Whether `filePath`, with every link resolved, lies inside `folder`.
bool isInsideFolder(const QString &filePath, const QString &folder)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing file or folder
    // counts as outside.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalFile = QFileInfo(filePath).canonicalFilePath();
    // The added slash keeps a sibling out: /data/store2/a.png does not start with /data/store/.
    return !canonicalFolder.isEmpty() && !canonicalFile.isEmpty()
           && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}
}

bool ImageAddressPolicy::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::optional<QString> ImageAddressPolicy::refusal(const QUrl &url, const QString &storeFolder)
{
    if (!url.isValid() || url.isEmpty())
        return QStringLiteral("not a valid address");
    if (isWebAddress(url))
        return std::nullopt;
    if (!url.isLocalFile())
        return QStringLiteral("the scheme \"%1\" is not loaded").arg(url.scheme());
    if (!url.host().isEmpty())
        return QStringLiteral("file addresses on another host are not loaded");
    if (!isInsideFolder(url.toLocalFile(), storeFolder))
        return QStringLiteral("the file is not in this installation's file store");
    return std::nullopt;
}
