#pragma once

#include "StorageBackend.h"

#include <memory>

// A name in a file store: a cheap value. Making references never touches the store. Operations
// start on the main thread and complete on the main thread, once, with a result or an error
// (never both), never before the call has returned.
class StorageReference
{
public:
    using MetadataCompletion = StorageBackend::MetadataCompletion;
    using UrlCompletion = StorageBackend::UrlCompletion;
    using Completion = StorageBackend::Completion;

    StorageReference(std::shared_ptr<StorageBackend> backend, QString fullPath);

    // The object `path` below this reference; `path` may have several parts ("images/a b+c.jpg").
    StorageReference child(const QString &path) const;

    // "images/a b+c.jpg"; empty for the store's root.
    QString fullPath() const { return m_fullPath; }
    // The last part of the name.
    QString name() const;

    // Stores `data` under this name with no metadata of its own.
    void putData(const QByteArray &data, MetadataCompletion completion) const;
    // The address of the stored object.
    void downloadURL(UrlCompletion completion) const;
    // Removes the stored object.
    void deleteObject(Completion completion) const;

private:
    std::shared_ptr<StorageBackend> m_backend;
    QString m_fullPath;
};
