/*
 * Picks the backend from the configured address and holds the process's default store. configure
 * finds the instance for a place in a map, creates it on first use and points the default at it;
 * storage() falls back to the embedded store when nothing was configured. Entries are not removed,
 * so pointers handed out earlier stay valid when the default changes.
 */
#include "Storage.h"

#include "embedded/EmbeddedStorageBackend.h"
#include "remote/RemoteStorageBackend.h"
#include "platform/foundation/DataDirectory.h"

#include <QUrl>
#include <map>

namespace {
const QString kEmbeddedAddress = QStringLiteral("embedded");
const QString kStoreFolderName = QStringLiteral("storage");

Storage *&defaultInstance()
{
    static Storage *instance = nullptr;
    return instance;
}

// One instance per place, kept until the process ends, so references stay valid.
std::map<QString, std::unique_ptr<Storage>> &instances()
{
    static std::map<QString, std::unique_ptr<Storage>> byPlace;
    return byPlace;
}
}

Storage::Storage(QString url, std::shared_ptr<StorageBackend> backend)
    : m_url(std::move(url)), m_backend(std::move(backend))
{
}

Storage *Storage::storage()
{
    if (!defaultInstance())
        configure(kEmbeddedAddress);
    return defaultInstance();
}

std::optional<StorageError> Storage::configure(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (!trimmed.isEmpty() && trimmed != kEmbeddedAddress) {
        QString reason;
        const std::optional<FileStoreAddress> address = FileStoreAddress::parse(trimmed, &reason);
        if (!address) {
            return StorageError{StorageError::Kind::Unavailable,
                                QStringLiteral("%1; set the storage URL (--storage or the cloud configuration) to "
                                               "\"embedded\" or the address of a hosted store").arg(reason)};
        }
        // The trimmed address is the key, so configuring it again returns to the same instance and
        // backend.
        std::unique_ptr<Storage> &instance = instances()[trimmed];
        if (!instance)
            instance.reset(new Storage(trimmed, std::make_shared<RemoteStorageBackend>(*address)));
        defaultInstance() = instance.get();
        return std::nullopt;
    }
    const QString folder = DataDirectory::filePath(kStoreFolderName);
    // Keyed by the folder, not by "embedded": once the data directory has moved, the same address
    // must yield a store for the new folder.
    std::unique_ptr<Storage> &instance = instances()[folder];
    // The instance still reports "embedded" as its URL, which StoredObjectAddress::resolve
    // compares to tell the two kinds of store apart.
    if (!instance)
        instance.reset(new Storage(kEmbeddedAddress, std::make_shared<EmbeddedStorageBackend>(folder)));
    defaultInstance() = instance.get();
    return std::nullopt;
}

QString Storage::embeddedFolder()
{
    return DataDirectory::filePath(kStoreFolderName);
}

StorageReference Storage::reference() const
{
    // The empty name marks the root. Operations on it are refused until child() has named an
    // object.
    return StorageReference(m_backend, QString());
}
