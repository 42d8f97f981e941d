/*
 * Turns calls on a reference into calls on the shared backend. Each read, write and observation
 * checks the path first, and writes then normalise their values, so the backend is reached only
 * when these checks pass. A failure found here is posted to the main queue instead of being
 * reported inside the call. Values that come back are wrapped in a snapshot under the reference's
 * key, except for on-demand reads, where the backend builds the snapshot.
 */
#include "DatabaseReference.h"

#include "DatabaseValue.h"
#include "PushIdGenerator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcDatabase, "tachora.database")

DatabaseBackend::ObserverId nextObserverHandle()
{
    // One counter serves all references and backends in the process. The first handle is 1, so 0
    // can stand for "no observation" in a caller.
    static DatabaseBackend::ObserverId last = 0; // main thread only
    return ++last;
}

// Errors found before the backend is asked still arrive later, as results do.
void failLater(const DatabaseReference::CancelCallback &cancel, const DatabaseError &error)
{
    // The callback and the error are captured by value because the caller's copies may be gone
    // when the queue runs this.
    DispatchQueue::main().async([cancel, error] { if (cancel) cancel(error); });
}
}

DatabaseReference::DatabaseReference(std::shared_ptr<DatabaseBackend> backend, DatabasePath path)
    : m_backend(std::move(backend)), m_path(std::move(path))
{
}

DatabaseReference DatabaseReference::child(const QString &pathString) const
{
    return DatabaseReference(m_backend, m_path.child(pathString));
}

DatabaseReference DatabaseReference::childByAutoId() const
{
    // A hosted database's keys follow its server's clock, so keys of all devices sort together.
    const qint64 time = m_backend->serverTimeMs().value_or(Clock::now().toMSecsSinceEpoch());
    // The generator's alphabet holds no "/" and no forbidden character, so child() adds exactly
    // one valid level.
    return child(PushIdGenerator::shared().next(time));
}

DatabaseReference DatabaseReference::parent() const
{
    return DatabaseReference(m_backend, m_path.parent());
}

DatabaseReference DatabaseReference::root() const
{
    return DatabaseReference(m_backend, DatabasePath());
}

void DatabaseReference::setValue(const QVariant &value) const
{
    setValue(value, [path = m_path](std::optional<DatabaseError> error) {
        if (error)
            qCWarning(lcDatabase).noquote() << "Write to" << path.toString() << "failed:" << error->message;
    });
}

void DatabaseReference::setValue(const QVariant &value, Completion completion) const
{
    // Normalising checks only the keys inside the value, not those of the path it is given, so the
    // path needs its own check first.
    if (auto error = pathError()) {
        failLater([completion](const DatabaseError &e) { if (completion) completion(e); }, *error);
        return;
    }
    DatabaseValue normalized = DatabaseValue::normalized(value, m_path);
    if (normalized.error) {
        failLater([completion](const DatabaseError &e) { if (completion) completion(e); }, *normalized.error);
        return;
    }
    m_backend->write(m_path, normalized.value, std::move(completion));
}

void DatabaseReference::updateChildValues(const QVariantMap &children, Completion completion) const
{
    auto fail = [completion](const DatabaseError &e) { if (completion) completion(e); };
    if (auto error = pathError()) {
        failLater(fail, *error);
        return;
    }
    // All children are checked and collected before the backend is called, so one bad child fails
    // the whole update and nothing is written.
    QVariantMap normalizedChildren;
    for (auto [childPath, value] : children.asKeyValueRange()) {
        const DatabasePath at = m_path.child(childPath);
        // A child path such as "" or "/" has no keys and leads back to this node; it is refused,
        // as it would replace the node itself.
        if (auto error = at == m_path ? std::optional(DatabaseError{DatabaseError::Kind::InvalidPath,
                                                                    QStringLiteral("An update names no child")})
                                      : at.validationError()) {
            failLater(fail, *error);
            return;
        }
        DatabaseValue normalized = DatabaseValue::normalized(value, at);
        if (normalized.error) {
            failLater(fail, *normalized.error);
            return;
        }
        // The key is rebuilt from the parsed path, so "a//b/" is handed over as "a/b". If two
        // spellings name the same place, the one later in the map's order wins.
        normalizedChildren.insert(m_path.relativeComponents(at).join(QLatin1Char('/')), normalized.value);
    }
    m_backend->update(m_path, normalizedChildren, std::move(completion));
}

void DatabaseReference::removeValue(Completion completion) const
{
    // A null value passes normalising as null, which the backend's write() takes as removal of the
    // subtree.
    setValue(QVariant(), std::move(completion));
}

void DatabaseReference::observeSingleEvent(DataEventType, SnapshotCallback callback, CancelCallback cancel) const
{
    if (auto error = pathError()) {
        failLater(cancel, *error);
        return;
    }
    // The key is copied into the handler, which therefore does not depend on this reference still
    // existing. `callback` is called unchecked and must not be empty.
    m_backend->read(m_path, [key = key(), callback = std::move(callback)](const QVariant &value) {
        callback(DataSnapshot(key, value));
    }, std::move(cancel));
}

void DatabaseReference::readHeldLocally(SnapshotCallback callback, CancelCallback cancel) const
{
    if (auto error = pathError()) {
        failLater(cancel, *error);
        return;
    }
    m_backend->readHeldLocally(m_path, [key = key(), callback = std::move(callback)](const QVariant &value) {
        callback(DataSnapshot(key, value));
    }, std::move(cancel));
}

void DatabaseReference::observeSingleEventWithChildrenOnDemand(SnapshotCallback callback, CancelCallback cancel) const
{
    if (auto error = pathError()) {
        failLater(cancel, *error);
        return;
    }
    m_backend->readChildrenOnDemand(m_path, std::move(callback), std::move(cancel));
}

DatabaseReference::ObserverHandle DatabaseReference::observe(DataEventType, SnapshotCallback callback,
                                                             CancelCallback cancel) const
{
    // The handle is drawn before the path check, so a caller gets a distinct one even when the
    // observation never starts and only `cancel` will run.
    const ObserverHandle handle = nextObserverHandle();
    if (auto error = pathError()) {
        failLater(cancel, *error);
        return handle;
    }
    m_backend->startObserving(handle, m_path, [key = key(), callback = std::move(callback)](const QVariant &value) {
        callback(DataSnapshot(key, value));
    }, std::move(cancel));
    return handle;
}

void DatabaseReference::removeObserver(ObserverHandle handle) const
{
    // Only the handle counts, not this reference's path: any reference on the same backend can end
    // the observation.
    m_backend->stopObserving(handle);
}
