#pragma once

#include "StorageError.h"
#include "StorageReference.h"

#include <QString>
#include <memory>
#include <optional>

// A file store. The address picks the backend: "embedded" (or empty) is a folder in the data
// directory whose download addresses are file: URLs inside it; "gs://BUCKET" is the hosted
// store, and "http://HOST:PORT/BUCKET" a server of the same REST API such as its emulator
// (RemoteStorageBackend).
class Storage
{
public:
    // The default store, as configure() last set it; the embedded one if never configured.
    static Storage *storage();

    // Makes `url` the default store (the launch calls this with the configured address). An
    // address without a backend leaves the default unchanged and returns an error naming the
    // setting. Calling it again after DataDirectory::setPath re-opens the default in that folder.
    static std::optional<StorageError> configure(const QString &url);

    // The folder of the embedded store in the current data directory; its download addresses
    // point inside it.
    static QString embeddedFolder();

    // The root of the store.
    StorageReference reference() const;
    QString url() const { return m_url; }

private:
    Storage(QString url, std::shared_ptr<StorageBackend> backend);

    QString m_url;
    std::shared_ptr<StorageBackend> m_backend;
};
