#pragma once

#include "BackgroundWriteQueue.h"
#include "RealtimeDatabaseAddress.h"
#include "WireConnection.h"
#include "platform/database/DatabaseBackend.h"

#include <QHash>
#include <QList>
#include <map>

// The hosted realtime database over its websocket protocol (WireConnection).
//
// Writes: each one goes to the durable queue (BackgroundWriteQueue, which stores it on a thread of
// its own right behind the call), is sent in order while connected, and removed when the server
// answers; after a drop or a restart the whole queue is sent again, in order. A write the queue
// cannot store (a full disk) fails its completion, and is taken back as a refused one is. Observers see a write at once; a write the server
// refuses is taken back, so they see the server's value again, and its completion gets the
// refusal.
//
// What the installation holds without the server (readHeldLocally): the queued writes over the
// last stored write below each place, which the queue keeps across restarts.
//
// Reads and observations: one listen per observed path; the server's pushes are kept in a
// cache of the observed values, and an observer is told whenever the value it sees (the cached
// value with the unanswered writes applied) changes. Listens are sent again after a reconnect.
// A refused or revoked listen ends its observers through their error handlers.
//
// Signed in (requireSignIn): after each handshake the credential goes first, then, once the
// server accepts it, the ownership claim; only once the claim is stored are the listens and the
// queued writes sent, so nothing is judged as an anonymous client's or before the claim. A
// refused claim (the key is another identity's) keeps the queue waiting. A credential the server
// revokes (an "ac" push) holds what is sent afterwards until a renewed one is accepted; a write
// refused while it was revoked stays queued and is sent again then.
class RemoteBackend final : public DatabaseBackend
{
public:
    RemoteBackend(RealtimeDatabaseAddress address, const QString &databaseUrl, const QString &queueFile);
    ~RemoteBackend() override;

    void write(const DatabasePath &path, const QVariant &value, WriteCompletion done) override;
    void update(const DatabasePath &path, const QVariantMap &children, WriteCompletion done) override;
    void read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void readHeldLocally(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    bool holdsEverythingLocally() const override { return false; }
    void startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void stopObserving(ObserverId id) override;
    void authenticate(const QString &credential, WriteCompletion done) override;
    void requireSignIn(std::function<void()> credentialRevoked) override;
    void signIn(const SignedInIdentity &identity, WriteCompletion done) override;
    // Waits (running the main queue, at most kFlushTimeoutMs) for the server to answer every
    // queued write. Between attempts it tries to connect at once, and it stops waiting when that
    // attempt fails; what is left stays queued for the next start.
    void waitUntilIdle() override;
    std::optional<bool> isConnected() const override;
    std::optional<qint64> serverTimeMs() const override;

    // Drops the connection as a network fault would; it comes back by itself (tests).
    void dropConnection();
    qsizetype pendingWriteCount() const override;

    static constexpr int kFlushTimeoutMs = 30000;

private:
    using Action = PendingWriteQueue::Action;
    struct LocalWrite
    {
        qint64 queueId;
        Action action;
        DatabasePath path;
        QVariant value;
        WriteCompletion done; // empty for writes queued by an earlier run
    };
    struct Listen
    {
        DatabasePath path;
        int users = 0;
        bool complete = false;     // the server has sent the whole value once
        bool receivedData = false; // since the listen was last sent
        qint64 request = 0;
    };
    struct Watcher
    {
        DatabasePath path;
        QString listenKey; // the listen that feeds it; empty when an ancestor's complete listen did
        ValueHandler onValue;
        ErrorHandler onError;
        std::optional<QVariant> delivered;
        bool once = false;
    };
    enum class RequestKind { Listen, Write, Auth, Claim };
    struct Request
    {
        RequestKind kind;
        QString listenKey;
        qint64 queueId = 0;
        WriteCompletion done; // of a credential or a claim
    };

    // Takes over what the queue's file held, once, before anything looks at the writes.
    void loadQueue() const;
    void enqueue(Action action, const DatabasePath &path, const QVariant &value, WriteCompletion done);
    void onQueueFailure(qint64 queueId, const DatabaseError &error);
    void onConnected(qint64 serverTimeMs);
    void onDisconnected();
    void onData(const QJsonObject &data);
    void onResponse(qint64 request, const QJsonObject &body);
    void onPush(const QString &action, const QJsonObject &body);
    void onWriteAnswered(qint64 queueId, const std::optional<DatabaseError> &error);
    void logEarlierRunOutcome(bool refused);
    void onListenAnswered(const QString &listenKey, qint64 request, const std::optional<DatabaseError> &error);
    void endListen(const QString &listenKey, const DatabaseError &error);
    void applyServerValue(const DatabasePath &path, const QVariant &value);

    qint64 send(RequestKind kind, const QString &action, const QJsonObject &body, const QString &listenKey = {},
                qint64 queueId = 0);
    void sendListen(const QString &listenKey);
    void sendWrite(const LocalWrite &write);
    void sendAuth();
    QString credentialInForce() const;
    bool readyToSend() const;
    void onCredentialAnswered(const std::optional<DatabaseError> &error, WriteCompletion done);
    void onSignedIn();
    void sendWritesNotInFlight();

    void addWatcher(ObserverId id, Watcher watcher);
    void acquireListen(const DatabasePath &path);
    void releaseListen(const QString &listenKey);
    bool hasCompleteListenOver(const DatabasePath &path) const;
    QVariant visibleValue(const DatabasePath &path) const;
    QVariant heldValue(const DatabasePath &path) const;
    QVariant withQueuedWrites(QVariant value, const DatabasePath &path) const;
    void scheduleRefresh(const DatabasePath &changed);
    void refreshWatchers();
    void deliver(ObserverId id);

    const QString m_databaseUrl;
    // Its contents fill the members below the first time anything needs them (loadQueue), the
    // readers of the values included, so the start does not wait for the file to be read.
    mutable BackgroundWriteQueue m_queue;
    mutable bool m_queueLoaded = false;
    mutable QList<LocalWrite> m_writes;          // queued, oldest first
    mutable QHash<QString, PendingWriteQueue::Entry> m_lastStored; // by parent path, as the queue keeps them
    QHash<qint64, Request> m_requests;   // awaiting the server's answer on this connection
    QHash<QString, Listen> m_listens;    // by path text
    std::map<ObserverId, Watcher> m_watchers;
    QVariant m_serverTree;               // the observed parts of the database, as the server sent them
    QList<DatabasePath> m_changedPaths;  // since the last refresh
    bool m_refreshScheduled = false;
    qint64 m_nextRequest = 1;
    qint64 m_serverOffsetMs = 0;
    ObserverId m_nextReadId = ObserverId(1) << 62; // reads' own watchers, apart from the references'
    struct EarlierRun
    {
        qsizetype unanswered = 0;
        qsizetype refused = 0;
    };
    mutable EarlierRun m_earlierRun; // the writes an earlier run left in the queue, for the log
    QString m_credential; // presented explicitly (the moderator's); wins over the identity's
    WriteCompletion m_authDone; // of the credential not sent yet
    bool m_signInRequired = false;
    std::function<void()> m_credentialRevoked;
    std::optional<SignedInIdentity> m_identity;
    bool m_signedIn = false;     // a credential is accepted on this connection
    bool m_listensSent = false;  // on this connection
    WireConnection m_connection;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
