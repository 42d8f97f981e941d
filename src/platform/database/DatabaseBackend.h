#pragma once

#include "DataSnapshot.h"
#include "DatabaseError.h"
#include "DatabasePath.h"

#include <QVariant>
#include <functional>
#include <optional>

// What a database backend does for the references: store, read and watch values at paths.
// The embedded backend keeps the tree in a local SQLite file; a backend for the hosted
// database speaks its wire protocol. References check every path and value before calling, so
// a backend only sees valid paths and normalised values (see DatabaseValue).
//
// All calls are made on the main thread, and every callback arrives on the main thread.
class DatabaseBackend
{
public:
    using ObserverId = quint64;
    using WriteCompletion = std::function<void(std::optional<DatabaseError>)>;
    using ValueHandler = std::function<void(const QVariant &value)>;
    using ErrorHandler = std::function<void(const DatabaseError &error)>;
    using SnapshotHandler = std::function<void(const DataSnapshot &snapshot)>;

    virtual ~DatabaseBackend() = default;

    // Replaces the node at `path` with `value` (null removes it and its subtree). `done` runs
    // once, after the write is durable or has failed; observers that the write affects are
    // told before it.
    virtual void write(const DatabasePath &path, const QVariant &value, WriteCompletion done) = 0;

    // Reads the node's current value once: exactly one of the handlers runs, once.
    virtual void read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) = 0;

    // Reads the node once like read(), but a backend may hand out a map node with only its
    // child keys and load each child when it is first looked at, as it stood at this read.
    // This one reads everything at once.
    virtual void readChildrenOnDemand(const DatabasePath &path, SnapshotHandler onSnapshot, ErrorHandler onError)
    {
        read(path, [key = path.key(), onSnapshot = std::move(onSnapshot)](const QVariant &value) {
            onSnapshot(DataSnapshot(key, value));
        }, std::move(onError));
    }

    // Whether readChildrenOnDemand() lists a node's child keys without their values (a local
    // store does); a hosted database sends the whole node.
    virtual bool readsChildrenOnDemand() const { return false; }

    // Reads the node once as this installation holds it, never waiting on a server: a local
    // store reads as read() does; a backend with a server answers from the writes it still has
    // to send and what it keeps of the ones the server stored.
    virtual void readHeldLocally(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
    {
        read(path, std::move(onValue), std::move(onError));
    }
    // Whether readHeldLocally() gives the whole node, as read() would; a backend with a server
    // holds only part of what the server stored.
    virtual bool holdsEverythingLocally() const { return true; }

    // Delivers the node's value now and after every change at, above or below `path`, until
    // stopObserving(id). After a failure the observation ends and onError runs once.
    virtual void startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue,
                                ErrorHandler onError) = 0;
    // No callback of `id` runs after this returns.
    virtual void stopObserving(ObserverId id) = 0;

    // Replaces each child of `children` (keys are paths below `path`, "a/b" included) in one
    // operation; a null member removes that child. `done` runs once. Backends that cannot write
    // several places at once store the children one after the other, in key order.
    virtual void update(const DatabasePath &path, const QVariantMap &children, WriteCompletion done);

    // Presents a credential that the database's rules recognise (the moderator's token). A
    // database without rules accepts any. `done` runs once with the server's answer.
    virtual void authenticate(const QString &credential, WriteCompletion done);

    // From now on reads and writes wait until a signed-in identity (signIn) is accepted on the
    // connection: the rules would refuse them without it. `credentialRevoked` runs when the
    // server revokes the credential; a fresh one is then due. Backends without rules ignore it.
    virtual void requireSignIn(std::function<void()> credentialRevoked);
    // Presents the installation's identity, or its renewed credential: `claimPath` gets
    // `claimValue` right after the credential is accepted, before anything else is sent (the
    // ownership the rules judge the other writes by). `done` runs once, with the refusal of the
    // credential or of the claim.
    struct SignedInIdentity
    {
        QString credential;
        DatabasePath claimPath;
        QVariant claimValue;
    };
    virtual void signIn(const SignedInIdentity &identity, WriteCompletion done);

    // Blocks until every write handed over so far is stored where a crash cannot lose it
    // (shutdown, benchmarks). Completions still arrive on the main thread afterwards.
    virtual void waitUntilIdle() {}

    // Blocks until the backend's store on this device is open: why it cannot be used (a damaged
    // file, named), or nothing. The launch asks, so that such a store is never taken for an empty one.
    virtual std::optional<DatabaseError> storeError() { return std::nullopt; }

    // Writes handed over but not yet stored where they belong (waiting for a server).
    virtual qsizetype pendingWriteCount() const { return 0; }

    // Whether the backend is in touch with its server; nullopt for one that needs none.
    virtual std::optional<bool> isConnected() const { return std::nullopt; }
    // The time new keys are made with: the server's clock where there is a server.
    virtual std::optional<qint64> serverTimeMs() const { return std::nullopt; }
};
