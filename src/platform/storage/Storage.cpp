#include "Storage.h"

#include "embedded/EmbeddedStorageBackend.h"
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

StorageError unsupportedAddress(const QString &url)
{
    static const QStringList remoteSchemes{QStringLiteral("gs"), QStringLiteral("https"), QStringLiteral("http")};
    const QUrl parsed(url);
    if (parsed.isValid() && remoteSchemes.contains(parsed.scheme().toLower()) && !parsed.host().isEmpty()) {
        return {StorageError::Kind::Unavailable,
                QStringLiteral("Storage URL \"%1\": remote file stores are not available in this build; "
                               "set the storage URL (--storage or the cloud configuration) to \"embedded\"")
                    .arg(url)};
    }
    return {StorageError::Kind::Unavailable,
            QStringLiteral("Storage URL \"%1\" is not a file store address; use \"embedded\" or the gs:// "
                           "address of a hosted store").arg(url)};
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
    if (!trimmed.isEmpty() && trimmed != kEmbeddedAddress)
        return unsupportedAddress(trimmed);

    // One instance per folder, kept until the process ends, so references stay valid.
    static std::map<QString, std::unique_ptr<Storage>> byFolder;
    const QString folder = embeddedFolder();
    std::unique_ptr<Storage> &instance = byFolder[folder];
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
    return StorageReference(m_backend, QString());
}
