#pragma once

#include "StorageError.h"
#include "StorageMetadata.h"

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <optional>

// What a file-store backend does for the references. The embedded backend keeps objects as
// files in a folder of the data directory; a backend for the hosted store speaks its REST API.
// References check names before calling (StoragePath), so a backend only sees valid names.
//
// Calls are made on the main thread; every completion arrives on the main thread, once.
class StorageBackend
{
public:
    using MetadataCompletion = std::function<void(std::optional<StorageMetadata> metadata, std::optional<StorageError> error)>;
    using UrlCompletion = std::function<void(std::optional<QUrl> url, std::optional<StorageError> error)>;
    using Completion = std::function<void(std::optional<StorageError> error)>;

    virtual ~StorageBackend() = default;

    // Stores `data` under `fullPath`, replacing any object of that name.
    virtual void put(const QString &fullPath, const QByteArray &data, MetadataCompletion done) = 0;
    // The address the object can be downloaded from.
    virtual void downloadUrl(const QString &fullPath, UrlCompletion done) = 0;
    // Removes the object; NotFound when there is none.
    virtual void remove(const QString &fullPath, Completion done) = 0;
};
