/*
 * Translates store operations into HTTP requests and their replies into completions. Each
 * operation builds its address from m_address, sends through m_network and hands the reply to
 * whenFinished, which reads it, sorts success from failure by HTTP status and calls the
 * operation's handler once with either a body or an error. The handlers then turn the JSON body
 * into metadata or a download address.
 */
#include "RemoteStorageBackend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QUuid>

namespace {
// The transfer timeout aborts a request when no bytes move for that long, so a large upload that
// keeps progressing may take longer than kTimeoutMs in total.
QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(RemoteStorageBackend::kTimeoutMs);
    return request;
}

// The service answers errors as {"error":{"code":..,"message":".."}}; other servers as text.
QString serviceMessage(const QByteArray &body)
{
    // A body that is not JSON parses to an empty object and so to an empty message, which selects
    // the fallback: the first 300 bytes of the body as text.
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    return message.isEmpty() ? QString::fromUtf8(body.left(300)).trimmed() : message;
}

// Separates failures that may pass from those that will not by themselves: 503 or a missing
// response (status 0) is Unavailable, while 403 is StorageFailure.
StorageError::Kind kindOf(int status)
{
    if (status == 404)
        return StorageError::Kind::NotFound;
    if (status == 0 || status == 408 || status == 429 || status >= 500)
        return StorageError::Kind::Unavailable;
    return StorageError::Kind::StorageFailure;
}

// Builds a multipart/related body: the JSON metadata part, then the object's bytes. Each part
// opens with "--" and the boundary, and the end is marked by a further "--" after it. The boundary
// must be the one announced in the request's Content-Type header, or the server cannot split the
// parts.
QByteArray multipartBody(const QByteArray &boundary, const QString &fullPath, const QByteArray &contentType,
                         const QByteArray &data)
{
    const QJsonObject metadata{{QStringLiteral("name"), fullPath}, {QStringLiteral("contentType"), QString::fromLatin1(contentType)}};
    return "--" + boundary + "\r\nContent-Type: application/json; charset=utf-8\r\n\r\n"
        + QJsonDocument(metadata).toJson(QJsonDocument::Compact) + "\r\n--" + boundary
        + "\r\nContent-Type: " + contentType + "\r\n\r\n" + data + "\r\n--" + boundary + "--";
}

// The size is read as a JSON string and then converted; a missing or non-numeric value gives 0.
StorageMetadata metadataOf(const QJsonObject &resource)
{
    const QString fullPath = resource.value(QStringLiteral("name")).toString();
    return StorageMetadata{fullPath, fullPath.section(QLatin1Char('/'), -1),
                           resource.value(QStringLiteral("size")).toString().toLongLong(),
                           QDateTime::fromString(resource.value(QStringLiteral("timeCreated")).toString(), Qt::ISODateWithMs)};
}
}

RemoteStorageBackend::RemoteStorageBackend(FileStoreAddress address) : m_address(std::move(address)) {}

void RemoteStorageBackend::put(const QString &fullPath, const QByteArray &data, MetadataCompletion done)
{
    // Matches by the name's extension alone, since no local file of that name need exist. An
    // unknown extension gives "application/octet-stream".
    const QByteArray contentType = QMimeDatabase().mimeTypeForFile(fullPath, QMimeDatabase::MatchExtension).name().toLatin1();
    // A fresh random boundary of 32 hex digits, so that it is practically certain not to occur
    // inside the data, where it would end the part early.
    const QByteArray boundary = QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QNetworkRequest upload = request(m_address.uploadUrl(fullPath));
    upload.setRawHeader("X-Goog-Upload-Protocol", "multipart");
    upload.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/related; boundary=" + boundary));
    QNetworkReply *reply = m_network.post(upload, multipartBody(boundary, fullPath, contentType, data));
    whenFinished(reply, QStringLiteral("store"), fullPath, [done](const QByteArray &body, std::optional<StorageError> error) {
        if (error)
            done(std::nullopt, error);
        else
            done(metadataOf(QJsonDocument::fromJson(body).object()), std::nullopt);
    });
}

void RemoteStorageBackend::downloadUrl(const QString &fullPath, UrlCompletion done)
{
    const QUrl objectUrl = m_address.objectUrl(fullPath);
    // Without "alt=media" this address answers with the object's metadata, not its bytes, so the
    // tokens are learned without downloading the object.
    QNetworkReply *reply = m_network.get(request(objectUrl));
    whenFinished(reply, QStringLiteral("find"), fullPath,
                 [done, objectUrl, fullPath](const QByteArray &body, std::optional<StorageError> error) {
        if (error) {
            done(std::nullopt, error);
            return;
        }
        const QString tokens = QJsonDocument::fromJson(body).object().value(QStringLiteral("downloadTokens")).toString();
        // Tokens come as one comma-separated string: "t1,t2" gives "t1".
        const QString token = tokens.section(QLatin1Char(','), 0, 0);
        if (token.isEmpty()) {
            done(std::nullopt, StorageError{StorageError::Kind::StorageFailure,
                                            QStringLiteral("\"%1\" has no download token").arg(fullPath)});
            return;
        }
        // Appended to the encoded form, so that each "%2F" in the object's name survives; the
        // token is encoded separately, as it sits in a query value.
        done(QUrl::fromEncoded(objectUrl.toEncoded() + "?alt=media&token=" + QUrl::toPercentEncoding(token)), std::nullopt);
    });
}

void RemoteStorageBackend::remove(const QString &fullPath, Completion done)
{
    QNetworkReply *reply = m_network.deleteResource(request(m_address.objectUrl(fullPath)));
    whenFinished(reply, QStringLiteral("delete"), fullPath,
                 [done](const QByteArray &, std::optional<StorageError> error) { done(error); });
}

// Shared end of every request. It takes over the reply, so callers must not delete it or read its
// body themselves.
void RemoteStorageBackend::whenFinished(QNetworkReply *reply, const QString &what, const QString &fullPath,
                                        ReplyHandler handle)
{
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, what, fullPath, handle = std::move(handle)] {
        // Deferred, because this code runs inside a signal of the reply and still reads from it
        // below.
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        // Without an HTTP response, as on a refused connection or a timeout, the attribute is
        // missing and converts to 0. The reason then comes from the network error instead of the
        // body.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300) {
            handle(body, std::nullopt);
            return;
        }
        const QString reason = status == 0 ? reply->errorString()
                                           : QStringLiteral("HTTP %1: %2").arg(status).arg(serviceMessage(body));
        handle({}, StorageError{kindOf(status), QStringLiteral("Could not %1 \"%2\": %3").arg(what, fullPath, reason)});
    });
}
