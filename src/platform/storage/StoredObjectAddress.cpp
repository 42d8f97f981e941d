#include "StoredObjectAddress.h"

#include "Storage.h"
#include "remote/FileStoreAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QUrl>

namespace {
using Kind = StoredObjectAddress::Kind;

// "localhost" and the loopback addresses all reach this machine.
bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The server a web address reaches, one spelling for each: the loopback names as one, the
// scheme's default port filled in.
QString serverOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const QString host = isLoopback(url.host()) ? QStringLiteral("loopback") : url.host().toLower();
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(url.port(defaultPort));
}

// The path's segments, each decoded, with "." and ".." steps applied as a client applies them
// before it sends the request (a ".." at the root stays there). An encoded "/" stays inside its
// segment.
QStringList pathSegments(const QUrl &url)
{
    QStringList segments;
    const QList<QByteArray> encoded = url.path(QUrl::FullyEncoded).toUtf8().split('/');
    for (qsizetype i = 1; i < encoded.size(); ++i) {
        const QString segment = QUrl::fromPercentEncoding(encoded.at(i));
        if (segment == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != QLatin1String(".")) {
            segments.append(segment);
        }
    }
    return segments;
}

// The file a local path opens: with its links resolved where it exists, as written or with its
// steps applied; else the path with its steps applied, the file it would be.
QString fileOf(const QString &written, const QString &stepsApplied)
{
    for (const QString &path : {written, stepsApplied}) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    return stepsApplied;
}

// The object name of `file` inside the store's folder, reached by its links resolved or by the
// path it was configured with; empty when it lies outside.
QString nameInFolder(const QString &file, const QString &folder)
{
    const QFileInfo info(folder);
    for (const QString &root : {info.canonicalFilePath(), QDir::cleanPath(info.absoluteFilePath())}) {
        if (!root.isEmpty() && file.startsWith(root + QLatin1Char('/')))
            return file.mid(root.size() + 1);
    }
    return QString();
}

StoredObjectAddress embeddedObject(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return {};
    const QString written = url.path(QUrl::FullyDecoded);
    const QString stepsApplied = QLatin1Char('/') + pathSegments(url).join(QLatin1Char('/'));
    const QString name = nameInFolder(fileOf(written, stepsApplied), Storage::embeddedFolder());
    if (name.isEmpty())
        return {};
    if (!url.host().isEmpty() && !isLoopback(url.host()))
        return {Kind::MayBeObject, name,
                QStringLiteral("its address names the host \"%1\", which may be this machine").arg(url.host())};
    return {Kind::Object, name, QString()};
}

StoredObjectAddress hostedObject(const QUrl &url, const QString &storeUrl)
{
    QString notAStore;
    const std::optional<FileStoreAddress> store = FileStoreAddress::parse(storeUrl, &notAStore);
    const QString scheme = url.scheme().toLower();
    if (!store || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // ".../v0/b/BUCKET" then "o" then the object's name.
    const QStringList bucket = pathSegments(store->apiBase);
    const QStringList segments = pathSegments(url);
    if (segments.size() <= bucket.size() + 1 || segments.mid(0, bucket.size()) != bucket ||
        segments.at(bucket.size()) != QLatin1String("o"))
        return {};
    const QString name = segments.mid(bucket.size() + 1).join(QLatin1Char('/'));
    if (name.isEmpty())
        return {};
    if (serverOf(url) != serverOf(store->apiBase))
        return {Kind::MayBeObject, name,
                QStringLiteral("its address reaches the bucket through %1, which may be this store's server")
                    .arg(url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString())};
    return {Kind::Object, name, QString()};
}
}

StoredObjectAddress StoredObjectAddress::resolve(const QString &address, const Storage &store)
{
    // Read leniently: an address the gallery would not open shows nothing, so taking it for
    // an object only ever keeps more.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return {};
    return store.url() == QLatin1String("embedded") ? embeddedObject(url) : hostedObject(url, store.url());
}
