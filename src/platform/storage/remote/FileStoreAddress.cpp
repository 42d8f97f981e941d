/*
 * Turns a configured store address into the base address of a bucket's REST resource, and derives
 * from that base the addresses for single objects and for uploads.
 */
#include "FileStoreAddress.h"

namespace {
const QString kHostedApi = QStringLiteral("https://firebasestorage.googleapis.com");

// Object names travel as one path segment: "/", blanks and "+" are all percent-encoded.
QByteArray encodedName(const QString &name)
{
    return QUrl::toPercentEncoding(name);
}
}

std::optional<FileStoreAddress> FileStoreAddress::parse(const QString &url, QString *error)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    QString server;
    QString bucket;
    if (scheme == QLatin1String("gs")) {
        server = kHostedApi;
        bucket = parsed.host();
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        server = parsed.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
        bucket = parsed.path().section(QLatin1Char('/'), 1, 1);
    }
    // Any other scheme leaves the server empty and so ends here too. `error` is written without a
    // check, so callers must pass a valid pointer.
    if (!parsed.isValid() || server.isEmpty() || bucket.isEmpty() || parsed.host().isEmpty()) {
        *error = QStringLiteral("\"%1\" is not a file store address (gs://BUCKET, or http://HOST:PORT/BUCKET "
                                "for a local emulator)").arg(url);
        return std::nullopt;
    }
    return FileStoreAddress{QUrl::fromEncoded(server.toUtf8() + "/v0/b/" + encodedName(bucket))};
}

QUrl FileStoreAddress::objectUrl(const QString &fullPath) const
{
    // Joined in encoded form, so that "a/b" stays "a%2Fb", one segment, and is not encoded twice.
    return QUrl::fromEncoded(apiBase.toEncoded() + "/o/" + encodedName(fullPath));
}

QUrl FileStoreAddress::uploadUrl(const QString &fullPath) const
{
    return QUrl::fromEncoded(apiBase.toEncoded() + "/o?name=" + encodedName(fullPath));
}
