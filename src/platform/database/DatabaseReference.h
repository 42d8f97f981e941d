#pragma once

#include "DataEventType.h"
#include "DataSnapshot.h"
#include "DatabaseBackend.h"
#include "DatabaseError.h"
#include "DatabasePath.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// A location in a database: a cheap value that names a path and the database it belongs to.
// Making references (child, childByAutoId) never touches the data. Every operation starts on
// the main thread and calls back on the main thread, never before the call has returned.
//
// Keys and values follow the hosted database's rules. A path with a refused key (".", "#", "$",
// "[", "]", a control character, more than 768 bytes) or more than 32 levels, or a value that
// cannot be stored, fails the operation with a DatabaseError naming the key; nothing is written.
class DatabaseReference
{
public:
    using Completion = std::function<void(std::optional<DatabaseError> error)>;
    using SnapshotCallback = std::function<void(const DataSnapshot &snapshot)>;
    using CancelCallback = std::function<void(const DatabaseError &error)>;
    using ObserverHandle = DatabaseBackend::ObserverId;

    DatabaseReference(std::shared_ptr<DatabaseBackend> backend, DatabasePath path);

    // One level deeper; a "/" inside `pathString` makes it several levels ("a/b").
    DatabaseReference child(const QString &pathString) const;
    // A child with a new key made on the device: unique, and later keys sort after earlier ones.
    DatabaseReference childByAutoId() const;
    DatabaseReference parent() const;
    DatabaseReference root() const;

    // The last path component; empty for the root.
    QString key() const { return m_path.key(); }
    const DatabasePath &path() const { return m_path; }

    // Replaces the node with `value`: a QVariantMap/QVariantHash of text keys to values, a
    // QVariantList (stored as a map keyed "0", "1", ...), QString, an integer, a finite double,
    // bool; a null QVariant removes it. Without a completion a failure is logged.
    void setValue(const QVariant &value) const;
    void setValue(const QVariant &value, Completion completion) const;
    // Replaces several children in one operation: keys are paths below this node ("a/b" too),
    // a null value removes that child. The completion runs once.
    void updateChildValues(const QVariantMap &children, Completion completion) const;
    // Deletes the node and its subtree; the completion runs once.
    void removeValue(Completion completion) const;

    // The node's current value once. A missing node gives a snapshot whose value is null.
    void observeSingleEvent(DataEventType eventType, SnapshotCallback callback, CancelCallback cancel = {}) const;
    // The same read for a node with large children: the snapshot may come with the child keys
    // only, each child's value loaded when first asked for, as it stood at this read.
    void observeSingleEventWithChildrenOnDemand(SnapshotCallback callback, CancelCallback cancel = {}) const;
    // The node's value once as this installation holds it, without waiting on a server (see
    // DatabaseBackend::readHeldLocally); it answers offline too.
    void readHeldLocally(SnapshotCallback callback, CancelCallback cancel = {}) const;
    // Whether readHeldLocally() gives the node whole; over a hosted database it gives only the
    // writes still queued and the last one stored below each place.
    bool heldLocallyIsWhole() const { return m_backend->holdsEverythingLocally(); }
    // The node's value now and after every change at, above or below it, until removeObserver.
    // If the observation fails or is refused, `cancel` runs once and the observation ends.
    ObserverHandle observe(DataEventType eventType, SnapshotCallback callback, CancelCallback cancel = {}) const;
    // Stops the observation: its callbacks never run again. Unknown handles are ignored.
    void removeObserver(ObserverHandle handle) const;

    bool operator==(const DatabaseReference &other) const
    {
        return m_backend == other.m_backend && m_path == other.m_path;
    }

private:
    std::optional<DatabaseError> pathError() const { return m_path.validationError(); }

    std::shared_ptr<DatabaseBackend> m_backend;
    DatabasePath m_path;
};
