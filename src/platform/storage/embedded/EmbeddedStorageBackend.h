#pragma once

#include "platform/storage/StorageBackend.h"

#include <QString>

// The file store as a folder on this machine: an object is a file at its name below the folder
// (parts become subfolders). A file is written beside its final name and renamed into place,
// so no reader ever sees it half-written. File work runs on the global queue.
//
// An object larger than MaxObjectBytes is refused before anything is written: the folder lives
// in the data directory, and the pictures it serves are read back under the same bound.
class EmbeddedStorageBackend final : public StorageBackend
{
public:
    static constexpr qint64 MaxObjectBytes = qint64(20) << 20;

    explicit EmbeddedStorageBackend(QString folder);

    void put(const QString &fullPath, const QByteArray &data, MetadataCompletion done) override;
    void downloadUrl(const QString &fullPath, UrlCompletion done) override;
    void remove(const QString &fullPath, Completion done) override;

private:
    QString m_folder;
};
