/*
 * Serves reads, observations and writes of a hosted realtime database over one websocket
 * connection. A write enters a durable queue and a list in memory, is sent once the connection is
 * ready, and leaves both when the server answers. Pushed data goes into one value tree; watchers
 * see that tree with the unanswered writes laid over it, through a refresh on the main queue.
 * Request numbers lead answers back to what was asked. A disconnect forgets the requests, and the
 * next connection sends listens and writes again, behind the credential.
 */
#include "RemoteBackend.h"

#include "ValueTree.h"
#include "WireValue.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSet>

namespace {
Q_LOGGING_CATEGORY(lcRemote, "tachora.database.remote")

QString wirePath(const DatabasePath &path)
{
    return path.toString();
}

DatabasePath pathOf(const QJsonObject &body)
{
    return DatabasePath().child(body.value(QStringLiteral("p")).toString());
}

// The server's answer as an error value; nullopt for "ok".
std::optional<DatabaseError> answerError(const QJsonObject &body, const QString &what)
{
    const QString status = body.value(QStringLiteral("s")).toString();
    if (status == QLatin1String("ok"))
        return std::nullopt;
    const QString detail = body.value(QStringLiteral("d")).toString();
    // Only "permission_denied" counts as a refusal; another status, or none at all, becomes a
    // StorageFailure.
    const DatabaseError::Kind kind = status == QLatin1String("permission_denied") ? DatabaseError::Kind::Refused
                                                                                   : DatabaseError::Kind::StorageFailure;
    return DatabaseError{kind, QStringLiteral("%1 was refused by the server: %2%3")
                                   .arg(what, status, detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail))};
}

// `value`, the node at `path`, after a write of `written` at `at`.
QVariant withWrite(QVariant value, const DatabasePath &path, PendingWriteQueue::Action action, const DatabasePath &at,
                   const QVariant &written)
{
    if (!at.overlaps(path))
        return value;
    // Seen from "a/b", a write at "a" supplies its child "b" as the whole value, while a write at
    // "a/b/c" replaces just "c" inside the value.
    const auto apply = [&](const DatabasePath &place, const QVariant &node) {
        if (place.contains(path))
            value = ValueTree::valueAt(node, place.relativeComponents(path));
        else if (path.contains(place))
            value = ValueTree::withValueAt(value, path.relativeComponents(place), node);
    };
    if (action == PendingWriteQueue::Action::Set) {
        apply(at, written);
        return value;
    }
    // An update applies each named child as a write of its own, so siblings it does not name keep
    // their values.
    for (auto [child, node] : written.toMap().asKeyValueRange())
        apply(at.child(child), node);
    return value;
}

QString writeDescription(const DatabasePath &path)
{
    return QStringLiteral("The write to \"%1\"").arg(path.toString());
}
}

RemoteBackend::RemoteBackend(RealtimeDatabaseAddress address, const QString &databaseUrl, const QString &queueFile)
    : m_databaseUrl(databaseUrl),
      m_queue(queueFile, databaseUrl, [this](qint64 queueId, const DatabaseError &error) { onQueueFailure(queueId, error); }),
      m_connection(std::move(address))
{
    QObject::connect(&m_connection, &WireConnection::connected, [this](qint64 time) { onConnected(time); });
    QObject::connect(&m_connection, &WireConnection::disconnected, [this] { onDisconnected(); });
    QObject::connect(&m_connection, &WireConnection::dataReceived, [this](const QJsonObject &data) { onData(data); });
    // Started last, so that no signal can arrive before its handler is connected.
    m_connection.start();
}

// Tasks still waiting on the main queue hold a weak pointer to m_alive; once the members are
// destroyed it no longer locks, and the tasks do nothing.
RemoteBackend::~RemoteBackend()
{
    *m_alive = false;
}

// Brings in what the queue file held, on first need, and may wait for the background read to end.
// Const methods call it too, so it fills its members from a const method.
void RemoteBackend::loadQueue() const
{
    if (m_queueLoaded)
        return;
    // Raised before the contents are taken, because takeContents gives them only once.
    m_queueLoaded = true;
    BackgroundWriteQueue::Contents contents = m_queue.takeContents();
    if (contents.error)
        qCWarning(lcRemote).noquote() << contents.error->message;
    // Writes an earlier run left unanswered go first, in their order; nobody waits for them.
    QList<LocalWrite> earlier;
    for (PendingWriteQueue::Entry &entry : contents.queued)
        earlier.append(LocalWrite{entry.id, entry.action, entry.path, entry.value, {}});
    // Ids read from the file start at 1 and new ones at kFirstNewId, so with the earlier writes in
    // front the list runs from oldest to newest.
    m_writes = earlier + m_writes;
    m_earlierRun.unanswered = earlier.size();
    // Keyed by the parent path as in onWriteAnswered, so a write stored in this run replaces the
    // remembered one of the same parent.
    for (PendingWriteQueue::Entry &stored : contents.lastStored)
        m_lastStored.insert(stored.path.parent().toString(), std::move(stored));
    if (!earlier.isEmpty())
        qCInfo(lcRemote).noquote() << earlier.size() << "queued writes from an earlier run will be sent to" << m_databaseUrl;
}

qsizetype RemoteBackend::pendingWriteCount() const
{
    loadQueue();
    return m_writes.size();
}

// --- writes -----------------------------------------------------------------------------------

void RemoteBackend::write(const DatabasePath &path, const QVariant &value, WriteCompletion done)
{
    enqueue(Action::Set, path, value, std::move(done));
}

void RemoteBackend::update(const DatabasePath &path, const QVariantMap &children, WriteCompletion done)
{
    enqueue(Action::Update, path, children, std::move(done));
}

void RemoteBackend::enqueue(Action action, const DatabasePath &path, const QVariant &value, WriteCompletion done)
{
    loadQueue();
    // The id is given before the write is on disk; if storing fails, onQueueFailure finds the
    // write by that id. List order is the order in which writes are laid over values and sent
    // again.
    m_writes.append(LocalWrite{m_queue.append(action, path, value), action, path, value, std::move(done)});
    scheduleRefresh(path);
    // When the connection is not ready, the write waits in the list until onConnected or
    // onSignedIn sends it.
    if (readyToSend())
        sendWrite(m_writes.last());
}

// Kept only in memory, the write would be lost with the process while its caller took it as
// queued: it is taken back (observers see the value without it) and its completion told why. If
// the server already has it, its listen brings it back.
void RemoteBackend::onQueueFailure(qint64 queueId, const DatabaseError &error)
{
    qCWarning(lcRemote).noquote() << error.message;
    const auto it = std::find_if(m_writes.begin(), m_writes.end(),
                                 [queueId](const LocalWrite &write) { return write.queueId == queueId; });
    if (it == m_writes.end())
        return; // the server answered it meanwhile
    // Taken out of the list before its completion runs, because the completion may write again and
    // change m_writes.
    LocalWrite write = std::move(*it);
    m_writes.erase(it);
    scheduleRefresh(write.path);
    if (write.done)
        write.done(error);
}

void RemoteBackend::sendWrite(const LocalWrite &write)
{
    // "p" replaces the node at the path, "m" merges the named children into it.
    const QString action = write.action == Action::Set ? QStringLiteral("p") : QStringLiteral("m");
    // The request carries the queue id, not a position, since the list may have changed by the
    // time the answer comes.
    send(RequestKind::Write, action,
         {{QStringLiteral("p"), wirePath(write.path)}, {QStringLiteral("d"), WireValue::toJson(write.value)}}, {},
         write.queueId);
}

void RemoteBackend::onWriteAnswered(qint64 queueId, const std::optional<DatabaseError> &error)
{
    const auto it = std::find_if(m_writes.begin(), m_writes.end(),
                                 [queueId](const LocalWrite &write) { return write.queueId == queueId; });
    if (it == m_writes.end())
        return; // answered twice: sent again after a reconnect while the first answer was on its way
    LocalWrite write = std::move(*it);
    m_writes.erase(it);
    if (error) {
        // A refused write also leaves the file, or the next start would send it again.
        m_queue.remove(queueId);
        qCWarning(lcRemote).noquote() << error->message;
        scheduleRefresh(write.path); // observers see the server's value again
    } else {
        // The settled row serves the next start, and the entry in m_lastStored serves heldValue
        // during this run.
        m_queue.settle(queueId, write.path);
        m_lastStored.insert(write.path.parent().toString(),
                            PendingWriteQueue::Entry{queueId, write.action, write.path, write.value});
    }
    if (write.done)
        write.done(error);
    else
        logEarlierRunOutcome(error.has_value());
}

void RemoteBackend::logEarlierRunOutcome(bool refused)
{
    m_earlierRun.refused += refused ? 1 : 0;
    // With 3 earlier writes, the third answer brings the count to 0 and logs the summary.
    if (--m_earlierRun.unanswered == 0) {
        qCInfo(lcRemote).noquote() << "The queued writes from an earlier run are answered:" << m_earlierRun.refused
                                   << "refused, the others stored";
    }
}

void RemoteBackend::waitUntilIdle()
{
    loadQueue();
    // The queue keeps what is left for the next start, once it is on disk.
    if (!QCoreApplication::closingDown()) {
        m_connection.start();
        // Ends early once nothing is left to answer, or when the connection is waiting or shut
        // down and no answer can be expected soon. Otherwise kFlushTimeoutMs limits the wait.
        runMainQueueUntil([this] {
            return m_writes.isEmpty() || m_connection.state() == WireConnection::State::Waiting
                || m_connection.state() == WireConnection::State::ShutDown;
        }, kFlushTimeoutMs);
    }
    // Done after the answers, so that the removals and settlements they caused reach the disk too,
    // along with writes still unsent.
    m_queue.waitUntilStored();
}

// --- reads and observations -----------------------------------------------------------------

void RemoteBackend::read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    // A complete listen at or above the path already holds the value, so no request is needed. The
    // handler still runs from the main queue, not inside this call, and gets the value as it is by
    // then.
    if (hasCompleteListenOver(path)) {
        DispatchQueue::main().async([this, alive = std::weak_ptr(m_alive), path, onValue = std::move(onValue)] {
            if (alive.lock())
                onValue(visibleValue(path));
        });
        return;
    }
    // Otherwise the read is a watcher marked as once: it acquires a listen like an observer, and
    // deliver removes it with its first value.
    addWatcher(m_nextReadId++, Watcher{path, wirePath(path), std::move(onValue), std::move(onError), std::nullopt, true});
}

void RemoteBackend::readHeldLocally(const DatabasePath &path, ValueHandler onValue, ErrorHandler)
{
    // Asks the server nothing: the value is built from the last stored writes and the queued ones,
    // so it is available offline.
    DispatchQueue::main().async([this, alive = std::weak_ptr(m_alive), path, onValue = std::move(onValue)] {
        if (alive.lock())
            onValue(heldValue(path));
    });
}

void RemoteBackend::startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    addWatcher(id, Watcher{path, wirePath(path), std::move(onValue), std::move(onError), std::nullopt, false});
}

void RemoteBackend::addWatcher(ObserverId id, Watcher watcher)
{
    const DatabasePath path = watcher.path;
    m_watchers[id] = std::move(watcher);
    acquireListen(path);
    scheduleRefresh(path); // a listen that is already complete delivers at once
}

void RemoteBackend::stopObserving(ObserverId id)
{
    const auto it = m_watchers.find(id);
    if (it == m_watchers.end())
        return;
    // Copied out because the erase destroys the watcher, and the listen is released after it.
    const QString listenKey = it->second.listenKey;
    m_watchers.erase(it);
    releaseListen(listenKey);
}

void RemoteBackend::acquireListen(const DatabasePath &path)
{
    // Watchers of the same path share one listen, and its first user sends it. Without a ready
    // connection it is only recorded here, and onConnected or onSignedIn sends it later.
    Listen &listen = m_listens[wirePath(path)];
    listen.path = path;
    if (listen.users++ == 0 && readyToSend())
        sendListen(wirePath(path));
}

void RemoteBackend::releaseListen(const QString &listenKey)
{
    const auto it = m_listens.find(listenKey);
    // With two watchers, the first release leaves one user and keeps the listen; the second ends
    // it.
    if (it == m_listens.end() || --it->users > 0)
        return;
    // The tree keeps the values of this place, but read looks for a complete listen before it uses
    // them. The unlisten below goes straight to the connection: an entry in m_requests would wait
    // for an answer that does not come.
    m_listens.erase(it);
    // The server sends no answer to an unlisten.
    if (m_connection.state() == WireConnection::State::Connected)
        m_connection.send({{QStringLiteral("r"), m_nextRequest++}, {QStringLiteral("a"), QStringLiteral("n")},
                           {QStringLiteral("b"), QJsonObject{{QStringLiteral("p"), listenKey}}}});
}

void RemoteBackend::sendListen(const QString &listenKey)
{
    Listen &listen = m_listens[listenKey];
    // Only data that arrives after this sending counts for its answer. The complete flag is left
    // alone, so after a reconnect watchers keep their last values until newer ones come.
    listen.receivedData = false;
    // The number is kept so that the answer to an earlier sending of the same listen can be told
    // apart and ignored.
    listen.request = send(RequestKind::Listen, QStringLiteral("q"),
                          {{QStringLiteral("p"), listenKey}, {QStringLiteral("h"), QString()}}, listenKey);
}

void RemoteBackend::onListenAnswered(const QString &listenKey, qint64 request, const std::optional<DatabaseError> &error)
{
    const auto it = m_listens.find(listenKey);
    if (it == m_listens.end() || it->request != request)
        return; // ended or sent again meanwhile
    if (error) {
        endListen(listenKey, *error);
        return;
    }
    // Data arrives before the answer, so from here the tree holds the whole value and may be
    // delivered.
    it->complete = true;
    // A server may leave out the value of an empty place.
    if (!it->receivedData)
        m_serverTree = ValueTree::withValueAt(m_serverTree, it->path.components(), QVariant());
    // Needed even when no data came: a watcher that has received nothing yet is then given the
    // empty value.
    scheduleRefresh(it->path);
}

void RemoteBackend::endListen(const QString &listenKey, const DatabaseError &error)
{
    qCWarning(lcRemote).noquote() << error.message;
    // The listen goes whatever its number of users, so the watchers below are erased without
    // releaseListen.
    m_listens.remove(listenKey);
    for (auto it = m_watchers.begin(); it != m_watchers.end();) {
        if (it->second.listenKey != listenKey) {
            ++it;
            continue;
        }
        // Moved out first, as the erase would destroy the handler before it could be called.
        ErrorHandler onError = std::move(it->second.onError);
        it = m_watchers.erase(it);
        if (onError)
            onError(error);
    }
}

bool RemoteBackend::hasCompleteListenOver(const DatabasePath &path) const
{
    // A complete listen on "a" also answers for "a/b". One still waiting for its answer does not
    // count, since its part of the tree may be unfinished.
    return std::any_of(m_listens.cbegin(), m_listens.cend(),
                       [&path](const Listen &listen) { return listen.complete && listen.path.contains(path); });
}

QVariant RemoteBackend::visibleValue(const DatabasePath &path) const
{
    // The server's value comes first and the unanswered writes go over it, so a caller sees its
    // own write before the server has answered.
    return withQueuedWrites(ValueTree::valueAt(m_serverTree, path.components()), path);
}

QVariant RemoteBackend::heldValue(const DatabasePath &path) const
{
    loadQueue();
    // In the order they were made, so a later write over an earlier one's place wins.
    QList<PendingWriteQueue::Entry> stored = m_lastStored.values();
    // The entries are kept by parent path, which says nothing about time; ids rise in the order of
    // the writes, across runs as well.
    std::sort(stored.begin(), stored.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    QVariant value;
    for (const PendingWriteQueue::Entry &write : stored)
        value = withWrite(value, path, write.action, write.path, write.value);
    // Queued writes go on top of the stored ones, as the server has not answered them yet.
    return withQueuedWrites(value, path);
}

QVariant RemoteBackend::withQueuedWrites(QVariant value, const DatabasePath &path) const
{
    loadQueue();
    for (const LocalWrite &write : m_writes)
        value = withWrite(value, path, write.action, write.path, write.value);
    return value;
}

void RemoteBackend::scheduleRefresh(const DatabasePath &changed)
{
    // Recorded even when a refresh is already scheduled: several changes share one pass, which
    // needs all of their paths.
    m_changedPaths.append(changed);
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    DispatchQueue::main().async([this, alive = std::weak_ptr(m_alive)] {
        if (alive.lock())
            refreshWatchers();
    });
}

void RemoteBackend::refreshWatchers()
{
    // Cleared before delivery, so that a change made by a handler schedules another refresh
    // instead of being taken for part of this one.
    m_refreshScheduled = false;
    const QList<DatabasePath> changed = std::exchange(m_changedPaths, {});
    QList<ObserverId> affected;
    // The ids are collected first because deliver erases finished reads, which must not happen
    // while this loop walks the map.
    for (const auto &[id, watcher] : m_watchers) {
        if (std::any_of(changed.cbegin(), changed.cend(), [&](const DatabasePath &p) { return p.overlaps(watcher.path); }))
            affected.append(id);
    }
    // A handler may stop or start observers: each id is looked up again.
    for (ObserverId id : affected)
        deliver(id);
}

void RemoteBackend::deliver(ObserverId id)
{
    const auto it = m_watchers.find(id);
    if (it == m_watchers.end())
        return;
    // Nothing goes out before the listen is complete, or a watcher could receive part of a value.
    const auto listen = m_listens.constFind(it->second.listenKey);
    if (listen == m_listens.cend() || !listen->complete)
        return;
    QVariant value = visibleValue(it->second.path);
    // An unchanged value is not delivered twice, for instance when the server sends back what a
    // queued write already showed. Before the first delivery there is nothing to compare with, so
    // even an empty value passes.
    if (it->second.delivered && *it->second.delivered == value)
        return;
    // Recorded before the handler runs, since the handler may remove this watcher and leave the
    // iterator invalid.
    it->second.delivered = value;
    if (!it->second.once) {
        const ValueHandler onValue = it->second.onValue; // the handler may stop this observer
        onValue(value);
        return;
    }
    // A single read is taken out and its listen released before the handler runs, so the handler
    // meets no trace of it and may start another.
    Watcher watcher = std::move(it->second);
    m_watchers.erase(it);
    releaseListen(watcher.listenKey);
    watcher.onValue(value);
}

// --- authentication ------------------------------------------------------------------------

void RemoteBackend::authenticate(const QString &credential, WriteCompletion done)
{
    // Without a connection the credential is only stored, and onConnected sends it. The completion
    // waits in m_authDone until sendAuth ties it to a request.
    m_credential = credential;
    m_authDone = std::move(done);
    if (m_connection.state() == WireConnection::State::Connected)
        sendAuth();
}

void RemoteBackend::requireSignIn(std::function<void()> credentialRevoked)
{
    // From here on, listens and writes are held back until m_signedIn is set; readyToSend and
    // onConnected both look at this flag.
    m_signInRequired = true;
    m_credentialRevoked = std::move(credentialRevoked);
}

void RemoteBackend::signIn(const SignedInIdentity &identity, WriteCompletion done)
{
    // Kept even while the moderator's credential is in force, because credentialInForce falls back
    // to the identity once that credential is cleared.
    m_identity = identity;
    if (!m_credential.isEmpty()) {
        // The moderator's credential stays in force for this instance.
        DispatchQueue::main().async([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    m_authDone = std::move(done);
    if (m_connection.state() == WireConnection::State::Connected)
        sendAuth();
}

QString RemoteBackend::credentialInForce() const
{
    // The moderator's credential comes before the identity's; with neither, the result is empty
    // and onConnected sends no credential.
    if (!m_credential.isEmpty() || !m_identity)
        return m_credential;
    return m_identity->credential;
}

bool RemoteBackend::readyToSend() const
{
    return m_connection.state() == WireConnection::State::Connected && (!m_signInRequired || m_signedIn);
}

void RemoteBackend::sendAuth()
{
    const qint64 request = send(RequestKind::Auth, QStringLiteral("auth"), {{QStringLiteral("cred"), credentialInForce()}});
    // The completion moves into the request and m_authDone is left empty, so a later credential
    // message does not call it a second time.
    m_requests[request].done = std::exchange(m_authDone, {});
}

// A refusal drops the credential in force. Acceptance ends a required sign-in, unless the identity
// has a place to claim: then the claim is sent first, and the completion moves to that request and
// gets its answer instead.
void RemoteBackend::onCredentialAnswered(const std::optional<DatabaseError> &error, WriteCompletion done)
{
    if (error) {
        qCWarning(lcRemote).noquote() << error->message;
        // Dropped so that the next connection does not present a refused credential again. If the
        // moderator's goes, an identity that was set takes its place.
        if (!m_credential.isEmpty())
            m_credential.clear();
        else
            m_identity.reset();
    } else if (m_signInRequired && !m_signedIn) {
        // The moderator's credential makes no claim, and a root claim path means that there is
        // nothing to claim.
        if (m_identity && m_credential.isEmpty() && !m_identity->claimPath.isRoot()) {
            // Its answer completes the sign-in: a server may judge what follows a write before
            // it has applied the write.
            const qint64 claim = send(RequestKind::Claim, QStringLiteral("p"),
                                      {{QStringLiteral("p"), wirePath(m_identity->claimPath)},
                                       {QStringLiteral("d"), WireValue::toJson(m_identity->claimValue)}});
            m_requests[claim].done = std::move(done);
            return;
        }
        onSignedIn();
    }
    if (done)
        done(error);
}

// The listens and writes, which the rules judge by the credential and the claim.
void RemoteBackend::onSignedIn()
{
    m_signedIn = true;
    // True for the first sign-in on a connection, when every listen has to be sent. After a
    // renewal on the same connection, only listens that are neither complete nor waiting for an
    // answer are sent.
    const bool firstOnConnection = !std::exchange(m_listensSent, true);
    // keys() gives a copy, so the loop does not depend on the container that sendListen reaches
    // into.
    for (const QString &listenKey : m_listens.keys()) {
        const Listen &listen = m_listens[listenKey];
        if (firstOnConnection || (!listen.complete && !m_requests.contains(listen.request)))
            sendListen(listenKey);
    }
    sendWritesNotInFlight();
}

void RemoteBackend::sendWritesNotInFlight()
{
    // With writes 7, 8 and 9 in the list and a request for 8 still open, 7 and 9 are sent, in that
    // order. Sending 8 too would make the server apply it twice.
    QSet<qint64> inFlight;
    for (const Request &request : std::as_const(m_requests)) {
        if (request.kind == RequestKind::Write)
            inFlight.insert(request.queueId);
    }
    for (const LocalWrite &write : std::as_const(m_writes)) {
        if (!inFlight.contains(write.queueId))
            sendWrite(write);
    }
}

// --- the connection ------------------------------------------------------------------------

std::optional<bool> RemoteBackend::isConnected() const
{
    return m_connection.state() == WireConnection::State::Connected;
}

std::optional<qint64> RemoteBackend::serverTimeMs() const
{
    return QDateTime::currentMSecsSinceEpoch() + m_serverOffsetMs;
}

void RemoteBackend::dropConnection()
{
    m_connection.drop();
}

void RemoteBackend::onConnected(qint64 serverTimeMs)
{
    // Brings in the writes of an earlier run, so that they go out on the first connection, ahead
    // of newer ones.
    loadQueue();
    // If the server says 5000 while the local clock says 4200, the offset is 800, and serverTimeMs
    // adds it to the local time.
    m_serverOffsetMs = serverTimeMs - QDateTime::currentMSecsSinceEpoch();
    // A sign-in belongs to one connection, so both flags start over and the new one has to be
    // authenticated again.
    m_signedIn = false;
    m_listensSent = false;
    // The server handles messages in order: the credential first, so that the listens and
    // writes after it are judged with it.
    if (!credentialInForce().isEmpty())
        sendAuth();
    if (m_signInRequired)
        return; // sent once the credential is accepted
    // Where no sign-in is required, listens and writes follow at once, without waiting for the
    // answer to the credential.
    m_listensSent = true;
    for (const QString &listenKey : m_listens.keys())
        sendListen(listenKey);
    for (const LocalWrite &write : m_writes)
        sendWrite(write);
}

void RemoteBackend::onDisconnected()
{
    // Answers to what was sent are lost with the socket; the queue and the listens stay and are
    // sent again on the next connection.
    m_requests.clear();
    m_signedIn = false;
}

qint64 RemoteBackend::send(RequestKind kind, const QString &action, const QJsonObject &body, const QString &listenKey,
                           qint64 queueId)
{
    // Numbers go on rising across connections, so a late answer cannot match a request made on a
    // newer socket.
    const qint64 request = m_nextRequest++;
    // Registered before it is sent, so that its answer finds the entry.
    m_requests.insert(request, Request{kind, listenKey, queueId, {}});
    m_connection.send({{QStringLiteral("r"), request}, {QStringLiteral("a"), action}, {QStringLiteral("b"), body}});
    return request;
}

void RemoteBackend::onData(const QJsonObject &data)
{
    // An answer carries the number "r" of its request and a push carries an action "a"; a message
    // with neither is logged as an error.
    if (data.contains(QStringLiteral("r"))) {
        onResponse(data.value(QStringLiteral("r")).toInteger(), data.value(QStringLiteral("b")).toObject());
        return;
    }
    if (data.contains(QStringLiteral("a"))) {
        onPush(data.value(QStringLiteral("a")).toString(), data.value(QStringLiteral("b")).toObject());
        return;
    }
    qCWarning(lcRemote).noquote() << "Server error:" << data.value(QStringLiteral("error")).toString();
}

void RemoteBackend::onResponse(qint64 request, const QJsonObject &body)
{
    // A number not found here was forgotten by a disconnect or belongs to an unlisten, and its
    // answer is ignored.
    const auto it = m_requests.constFind(request);
    if (it == m_requests.cend())
        return;
    // Copied and erased before it is handled, because the handling may send new requests and
    // change m_requests. A write that counts as not in flight can also be sent again.
    Request answered = *it;
    m_requests.erase(it);
    switch (answered.kind) {
    case RequestKind::Write: {
        if (m_signInRequired && !m_signedIn && answerError(body, QString()))
            break; // judged after the credential was revoked: sent again with the renewed one
        // Looked up only to name the path in an error message; onWriteAnswered searches again and
        // ignores a write that is gone.
        const auto write = std::find_if(m_writes.cbegin(), m_writes.cend(),
                                        [&](const LocalWrite &w) { return w.queueId == answered.queueId; });
        const DatabasePath path = write == m_writes.cend() ? DatabasePath() : write->path;
        onWriteAnswered(answered.queueId, answerError(body, writeDescription(path)));
        break;
    }
    case RequestKind::Listen:
        onListenAnswered(answered.listenKey, request,
                         answerError(body, QStringLiteral("Reading \"%1\"").arg(answered.listenKey)));
        break;
    case RequestKind::Auth:
        onCredentialAnswered(answerError(body, QStringLiteral("The credential")), std::move(answered.done));
        break;
    case RequestKind::Claim: {
        const auto error = answerError(body, QStringLiteral("Claiming \"%1\"").arg(m_identity ? m_identity->claimPath.toString() : QString()));
        // Refused, the claim leaves the queue waiting: the rules would refuse every write of it.
        if (error)
            qCWarning(lcRemote).noquote() << error->message << "- the queued writes wait";
        else
            onSignedIn();
        // Called after onSignedIn, so the held listens and writes have been sent before the caller
        // hears of the sign-in.
        if (answered.done)
            answered.done(error);
        break;
    }
    }
}

void RemoteBackend::onPush(const QString &action, const QJsonObject &body)
{
    const DatabasePath path = pathOf(body);
    // "d" replaces the whole value at the path, while "m" replaces only the children it names,
    // each as a change of its own.
    if (action == QLatin1String("d")) {
        applyServerValue(path, WireValue::fromJson(body.value(QStringLiteral("d"))));
    } else if (action == QLatin1String("m")) {
        const QJsonObject children = body.value(QStringLiteral("d")).toObject();
        for (auto it = children.begin(); it != children.end(); ++it)
            applyServerValue(path.child(it.key()), WireValue::fromJson(it.value()));
    } else if (action == QLatin1String("c")) {
        // The server has ended the listen itself, so it is dropped here without an unlisten and
        // its watchers get the error.
        endListen(wirePath(path), DatabaseError{DatabaseError::Kind::Refused,
                                                QStringLiteral("Reading \"%1\" is no longer allowed by the server")
                                                    .arg(path.toString())});
    } else if (action == QLatin1String("ac")) {
        qCWarning(lcRemote).noquote() << "The server revoked the credential:" << body.value(QStringLiteral("d")).toString();
        // Where sign-in is required, this holds back new listens and writes until onSignedIn runs
        // again; writes refused meanwhile stay in the list.
        m_signedIn = false;
        // The moderator's credential is simply dropped, while the loss of an identity's credential
        // is passed to the callback given to requireSignIn.
        if (!m_credential.isEmpty())
            m_credential.clear();
        else if (m_credentialRevoked)
            m_credentialRevoked();
    } else if (action == QLatin1String("sd")) {
        qCInfo(lcRemote).noquote() << "Security debug:" << body.value(QStringLiteral("msg")).toString();
    } else {
        qCDebug(lcRemote).noquote() << "Ignored server push" << action;
    }
}

void RemoteBackend::applyServerValue(const DatabasePath &path, const QVariant &value)
{
    bool observed = false;
    // The loop does not stop at the first match, because listens on "a" and "a/b" may both cover
    // the place. One left unmarked would have its place emptied by onListenAnswered.
    for (Listen &listen : m_listens) {
        if (listen.path.overlaps(path)) {
            listen.receivedData = true;
            observed = true;
        }
    }
    if (!observed)
        return; // the server still sends places nobody here watches any more
    m_serverTree = ValueTree::withValueAt(m_serverTree, path.components(), value);
    scheduleRefresh(path);
}
