/*
 * Turns a picture address into the name of the stored object behind it. objectName parses the
 * address strictly, picks the embedded or the hosted reading by the store's own URL, and passes
 * the result on only if PhotoObjectName places it in its folder. A refusal at any step gives
 * nullopt.
 */
#include "StoredPicture.h"

#include "PhotoObjectName.h"

#include "platform/media/images/ImageAddressPolicy.h"
#include "platform/storage/Storage.h"
#include "platform/storage/remote/FileStoreAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// The name of a file inside the embedded store's folder, relative to it.
std::optional<QString> embeddedObjectName(const QUrl &url)
{
    const QString folder = Storage::embeddedFolder();
    if (!url.isLocalFile() || ImageAddressPolicy::refusal(url, folder))
        return std::nullopt;
    // Both paths are canonical, so a link or a ".." in either of them cannot give one file two
    // names.
    return QDir(QFileInfo(folder).canonicalFilePath())
        .relativeFilePath(QFileInfo(url.toLocalFile()).canonicalFilePath());
}

// The object name of a download address of the hosted bucket at `store`.
std::optional<QString> hostedObjectName(const QUrl &url, const QString &store)
{
    QString notAStore;
    const std::optional<FileStoreAddress> bucket = FileStoreAddress::parse(store, &notAStore);
    if (!bucket)
        return std::nullopt;
    const QByteArray objects = bucket->objectUrl(QString()).toEncoded();
    const QByteArray object = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    if (!object.startsWith(objects) || object.size() == objects.size())
        return std::nullopt;
    // Decoding comes after the prefix test, which compares encoded text. A remainder of
    // "a%2Fb.jpg" and one of "a/b.jpg" both give "a/b.jpg".
    return QUrl::fromPercentEncoding(object.mid(objects.size()));
}
}

std::optional<QString> StoredPicture::objectName(const QString &address, const Storage &store)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const std::optional<QString> name =
        store.url() == QLatin1String("embedded") ? embeddedObjectName(url) : hostedObjectName(url, store.url());
    if (!name || !PhotoObjectName::isInFolder(*name))
        return std::nullopt;
    return name;
}
