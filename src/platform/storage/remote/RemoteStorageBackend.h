#pragma once

#include "FileStoreAddress.h"
#include "platform/storage/StorageBackend.h"

#include <QNetworkAccessManager>

class QNetworkReply;

// The hosted file store over its REST API (version 0): an upload is one multipart request
// (metadata, then the bytes); the download address is the object's media address with the first
// of its download tokens; delete removes the object. Failures carry the HTTP status and the
// service's own message. Requests give up after kTimeoutMs.
class RemoteStorageBackend final : public StorageBackend
{
public:
    explicit RemoteStorageBackend(FileStoreAddress address);

    void put(const QString &fullPath, const QByteArray &data, MetadataCompletion done) override;
    void downloadUrl(const QString &fullPath, UrlCompletion done) override;
    void remove(const QString &fullPath, Completion done) override;

    static constexpr int kTimeoutMs = 60000;

private:
    using ReplyHandler = std::function<void(const QByteArray &body, std::optional<StorageError> error)>;
    // Runs `handle` on the main thread once `reply` has finished, with the error it ended with.
    void whenFinished(QNetworkReply *reply, const QString &what, const QString &fullPath, ReplyHandler handle);

    FileStoreAddress m_address;
    QNetworkAccessManager m_network;
};
