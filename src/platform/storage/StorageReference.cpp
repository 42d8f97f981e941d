/*
 * Builds object names and passes operations on them to a backend that derived references share.
 * Each operation checks the name first, so a bad one never reaches the backend. Its error goes to
 * the completion instead, through the main queue.
 */
#include "StorageReference.h"

#include "StoragePath.h"
#include "platform/foundation/DispatchQueue.h"

StorageReference::StorageReference(std::shared_ptr<StorageBackend> backend, QString fullPath)
    : m_backend(std::move(backend)), m_fullPath(std::move(fullPath))
{
}

// Below the root no "/" is put in front, since it would make an empty first part: child("images")
// is "images", and child("a.jpg") of that is "images/a.jpg".
StorageReference StorageReference::child(const QString &path) const
{
    // The name is kept as given; a bad one is refused when it is used.
    return StorageReference(m_backend, m_fullPath.isEmpty() ? path : m_fullPath + QLatin1Char('/') + path);
}

QString StorageReference::name() const
{
    return m_fullPath.section(QLatin1Char('/'), -1);
}

void StorageReference::putData(const QByteArray &data, MetadataCompletion completion) const
{
    if (auto error = StoragePath::validationError(m_fullPath)) {
        // Queued, not called here, because a completion must not run before the call has returned.
        // Both values are captured by copy, as this reference may be gone by then.
        DispatchQueue::main().async([completion, error] { completion(std::nullopt, error); });
        return;
    }
    m_backend->put(m_fullPath, data, std::move(completion));
}

void StorageReference::downloadURL(UrlCompletion completion) const
{
    if (auto error = StoragePath::validationError(m_fullPath)) {
        DispatchQueue::main().async([completion, error] { completion(std::nullopt, error); });
        return;
    }
    m_backend->downloadUrl(m_fullPath, std::move(completion));
}

void StorageReference::deleteObject(Completion completion) const
{
    if (auto error = StoragePath::validationError(m_fullPath)) {
        DispatchQueue::main().async([completion, error] { completion(error); });
        return;
    }
    m_backend->remove(m_fullPath, std::move(completion));
}
