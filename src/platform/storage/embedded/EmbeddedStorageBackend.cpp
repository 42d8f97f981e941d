/*
 * Keeps objects as plain files below one folder. Each operation joins the object's name to that
 * folder on the calling thread, does its disk work on the global queue, then posts the outcome to
 * the main queue, where the completion runs. Failures reach the completion as StorageError values.
 * The queued work holds copies of the paths, the bytes and the completion and never the backend
 * itself, so it does not depend on the backend's lifetime.
 */
#include "EmbeddedStorageBackend.h"

#include "platform/foundation/DispatchQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Exactly one of the two is set, whichever way the write ended.
struct PutResult
{
    std::optional<StorageMetadata> metadata;
    std::optional<StorageError> error;
};

StorageError failure(const QString &fullPath, const QString &reason)
{
    return {StorageError::Kind::StorageFailure, QStringLiteral("Could not store \"%1\": %2").arg(fullPath, reason)};
}

StorageError notFound(const QString &fullPath)
{
    return {StorageError::Kind::NotFound, QStringLiteral("No object named \"%1\" in the store").arg(fullPath)};
}

PutResult writeObject(const QString &filePath, const QString &fullPath, const QByteArray &data)
{
    // Checked ahead of mkpath, so a refused object leaves no empty folder behind. Exactly
    // 20,971,520 bytes still passes; one byte more is refused.
    if (data.size() > EmbeddedStorageBackend::MaxObjectBytes)
        return {std::nullopt,
                failure(fullPath, QStringLiteral("it is %1 bytes, more than the %2 bytes an object may hold")
                                      .arg(data.size())
                                      .arg(EmbeddedStorageBackend::MaxObjectBytes))};
    // QSaveFile does not create missing folders. mkpath also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return {std::nullopt, failure(fullPath, QStringLiteral("cannot create its folder"))};
    QSaveFile file(filePath);
    // The order matters: commit runs only after every byte was accepted. On any failure the
    // uncommitted file is discarded and an object already stored under this name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return {std::nullopt, failure(fullPath, file.errorString())};
    // For "a/b/c.png" the short name is "c.png". The time is read back from disk, so it has to
    // follow the commit.
    return {StorageMetadata{fullPath, fullPath.section(QLatin1Char('/'), -1), data.size(),
                            QFileInfo(filePath).lastModified()},
            std::nullopt};
}
}

EmbeddedStorageBackend::EmbeddedStorageBackend(QString folder) : m_folder(std::move(folder))
{}

void EmbeddedStorageBackend::put(const QString &fullPath, const QByteArray &data, MetadataCompletion done)
{
    const QString filePath = QDir(m_folder).filePath(fullPath);
    DispatchQueue::global().async([filePath, fullPath, data, done = std::move(done)] {
        PutResult result = writeObject(filePath, fullPath, data);
        DispatchQueue::main().async([done, result] { done(result.metadata, result.error); });
    });
}

void EmbeddedStorageBackend::downloadUrl(const QString &fullPath, UrlCompletion done)
{
    const QString filePath = QDir(m_folder).filePath(fullPath);
    DispatchQueue::global().async([filePath, fullPath, done = std::move(done)] {
        // A folder does not count: with only "a/b" stored, asking for "a" reports NotFound.
        const bool exists = QFileInfo(filePath).isFile();
        DispatchQueue::main().async([done, exists, filePath, fullPath] {
            if (exists)
                done(QUrl::fromLocalFile(filePath), std::nullopt);
            else
                done(std::nullopt, notFound(fullPath));
        });
    });
}

void EmbeddedStorageBackend::remove(const QString &fullPath, Completion done)
{
    const QString filePath = QDir(m_folder).filePath(fullPath);
    DispatchQueue::global().async([filePath, fullPath, done = std::move(done)] {
        std::optional<StorageError> error;
        QFile file(filePath);
        // Tested before removing, so that a missing object is told apart from one that could not
        // be deleted.
        if (!QFileInfo(filePath).isFile())
            error = notFound(fullPath);
        else if (!file.remove())
            error = StorageError{StorageError::Kind::StorageFailure,
                                 QStringLiteral("Could not delete \"%1\": %2").arg(fullPath, file.errorString())};
        DispatchQueue::main().async([done, error] { done(error); });
    });
}
