/*
 * read() opens a connection, begins a snapshot on it and lists the node's children. For a map node
 * the returned snapshot takes over the source, and the connection with it, for later loads;
 * otherwise the source is dropped on return. Loads take turns on that one connection under a
 * mutex.
 */
#include "PinnedReadSource.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPinnedRead, "tachora.database")
}

PinnedReadSource::Result PinnedReadSource::read(const QString &filePath, const DatabasePath &path)
{
    std::shared_ptr<PinnedReadSource> source(new PinnedReadSource);
    std::optional<DatabaseError> error = source->m_store.open(filePath);
    // This must come before the listing, so that the child keys and all later loads show the same
    // moment.
    if (!error)
        error = source->m_store.beginSnapshot();
    if (error)
        return {DataSnapshot(), error};
    SqliteTreeStore::ChildListing listing = source->m_store.listChildren(path);
    if (listing.error)
        return {DataSnapshot(), listing.error};
    // Without child keys the node is a leaf or missing, and the listing already holds all there
    // is.
    if (listing.childKeys.isEmpty())
        return {DataSnapshot(path.key(), listing.leaf), std::nullopt};
    return {DataSnapshot::withChildrenOnDemand(path, std::move(listing.childKeys), std::move(source)), std::nullopt};
}

SnapshotSource::Loaded PinnedReadSource::load(const DatabasePath &path) const
{
    std::lock_guard lock(m_mutex);
    SqliteTreeStore::ReadResult result = m_store.read(path);
    if (result.error) {
        qCWarning(lcPinnedRead).noquote() << result.error->message;
        return {QVariant(), result.error};
    }
    return {result.value, std::nullopt};
}

std::optional<DatabaseError> PinnedReadSource::forEachChildLeaf(const DatabasePath &path, ChildLeafReceiver &receiver,
                                                                const Progress &progress) const
{
    // Held for the whole stream and not recursive, so a receiver loading from this source would
    // block on its own read.
    std::lock_guard lock(m_mutex);
    std::optional<DatabaseError> error = m_store.readChildLeaves(path, receiver, progress);
    if (error)
        qCWarning(lcPinnedRead).noquote() << error->message;
    return error;
}
