/*
 * Reads, writes and observations become jobs for the worker, which alone uses the store and the
 * table of observed paths. Writes that follow one another are gathered and stored in one
 * transaction where possible, and what the main thread must be told piles up in a Report. send()
 * posts that Report as one block once the transactions behind it have ended, so callbacks run in
 * the order of the work. Observers are kept in two tables, callbacks on the main thread and paths
 * on the worker, joined only by the observer id.
 */
#include "EmbeddedBackend.h"

#include "PinnedReadSource.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Work finishing while the process shuts down has no main loop left to report to.
void postToMain(DispatchQueue::Work work)
{
    if (QCoreApplication::instance())
        DispatchQueue::main().async(std::move(work));
}

DatabaseError commitFailure(const DatabaseError &error, const DatabasePath &path)
{
    // The kind is kept, so callers can still tell failures apart; the path says which write the
    // failed commit held.
    return {error.kind, QStringLiteral("%1 (writing \"%2\")").arg(error.message, path.toString())};
}
}

// The callbacks of live observations, by id. An entry leaves the table when its observation is
// stopped or fails, and a delivery whose id is gone is dropped.
class EmbeddedBackend::ObserverTable
{
public:
    void add(ObserverId id, ValueHandler onValue, ErrorHandler onError)
    {
        m_entries.insert(id, {std::move(onValue), std::move(onError)});
    }
    void remove(ObserverId id) { m_entries.remove(id); }

    void deliverValue(ObserverId id, const QVariant &value) const
    {
        auto it = m_entries.constFind(id);
        if (it == m_entries.constEnd())
            return;
        // A copy: the handler may stop its own observation while it runs.
        ValueHandler handler = it->onValue;
        handler(value);
    }

    void deliverError(ObserverId id, const DatabaseError &error)
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        // Moved out and erased before the call, so the handler may start or stop observations
        // without upsetting the iterator, and a failure is told once.
        ErrorHandler handler = std::move(it->onError);
        m_entries.erase(it);
        if (handler)
            handler(error);
    }

private:
    struct Entry
    {
        ValueHandler onValue;
        ErrorHandler onError;
    };
    QHash<ObserverId, Entry> m_entries;
};

// The worker is built last, when the members its handler uses already exist. Opening is the first
// job, so every later operation finds the store opened or failed, and the constructor does not
// wait for the disk.
EmbeddedBackend::EmbeddedBackend(const QString &filePath)
    : m_filePath(filePath), m_observers(std::make_shared<ObserverTable>()), m_worker([this](std::vector<Job> &jobs) { handle(jobs); })
{
    // An open failure is kept by the store and reported by every operation.
    m_worker.post(std::function<void()>([this, filePath] { m_openError = m_store.open(filePath); }));
}

// Blocks already posted to the main thread may run after this. Observer deliveries then find their
// table gone, while read handlers and write completions were captured by value and are still
// called.
EmbeddedBackend::~EmbeddedBackend() = default;

void EmbeddedBackend::write(const DatabasePath &path, const QVariant &value, WriteCompletion done)
{
    m_worker.post(PendingWrite{path, value, std::move(done)});
}

void EmbeddedBackend::read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    m_worker.post(std::function<void()>([this, path, onValue = std::move(onValue), onError = std::move(onError)] {
        SqliteTreeStore::ReadResult result = m_store.read(path);
        postToMain([onValue, onError, result] {
            if (!result.error)
                onValue(result.value);
            else if (onError)
                onError(*result.error);
        });
    }));
}

void EmbeddedBackend::readChildrenOnDemand(const DatabasePath &path, SnapshotHandler onSnapshot, ErrorHandler onError)
{
    // On the worker, between writes: the pinned read sees each write made before this call.
    m_worker.post(std::function<void()>([this, path, onSnapshot = std::move(onSnapshot), onError = std::move(onError)] {
        // This opens a connection of its own, so m_store stays free for the writes that follow.
        PinnedReadSource::Result result = PinnedReadSource::read(m_filePath, path);
        postToMain([onSnapshot, onError, result] {
            if (!result.error)
                onSnapshot(result.snapshot);
            else if (onError)
                onError(*result.error);
        });
    }));
}

void EmbeddedBackend::startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    // The callbacks are entered before the job is posted, so the first value finds them. The path
    // is registered on the worker, in step with the writes: those queued earlier are part of the
    // first value, later ones are reported as changes.
    m_observers->add(id, std::move(onValue), std::move(onError));
    m_worker.post(std::function<void()>([this, id, path] {
        m_observedPaths.insert(id, path);
        Report report;
        reportSnapshot({id}, path, report);
        send(std::move(report));
    }));
}

void EmbeddedBackend::stopObserving(ObserverId id)
{
    // Dropping the callbacks at once silences deliveries already on their way. The worker may
    // still read for this path until it reaches the job below.
    m_observers->remove(id);
    m_worker.post(std::function<void()>([this, id] { m_observedPaths.remove(id); }));
}

void EmbeddedBackend::waitUntilIdle()
{
    m_worker.waitUntilIdle();
}

std::optional<DatabaseError> EmbeddedBackend::storeError()
{
    m_worker.waitUntilIdle();
    return m_openError;
}

void EmbeddedBackend::handle(std::vector<Job> &jobs)
{
    std::vector<PendingWrite> writes;
    for (Job &job : jobs) {
        if (auto *write = std::get_if<PendingWrite>(&job)) {
            writes.push_back(std::move(*write));
            // storeWrites() empties the vector, so gathering starts afresh: 2500 writes in a row
            // are stored as 1000, 1000 and, after the loop, 500.
            if (writes.size() == kMaxWritesPerCommit)
                storeWrites(writes);
            continue;
        }
        storeWrites(writes); // writes queued before this job come first
        std::get<std::function<void()>>(job)();
    }
    storeWrites(writes);
}

void EmbeddedBackend::storeWrites(std::vector<PendingWrite> &writes)
{
    if (writes.empty())
        return;
    Report report;
    // A single write gains nothing from a group and goes straight to its own transaction. When a
    // group fails, its report describes values that did not land, so it is thrown away before each
    // write is tried alone.
    if (writes.size() == 1 || !storeAsOneGroup(writes, report)) {
        report = Report();
        storeOneByOne(writes, report);
    }
    writes.clear();
    send(std::move(report));
}

bool EmbeddedBackend::storeAsOneGroup(const std::vector<PendingWrite> &writes, Report &report)
{
    // The store's calls return an error or nothing, so a true result means failure here and below.
    if (m_store.begin())
        return false;
    for (const PendingWrite &write : writes) {
        if (m_store.replace(write.path, write.value)) {
            m_store.rollback();
            return false;
        }
        // Read inside the open transaction, before the next write changes the value: after writes
        // of 1 and then 2 to one path, its observers hear 1 and 2, not 2 twice.
        reportObservers(write.path, report);
        report.actions.push_back([done = write.done] { if (done) done(std::nullopt); });
    }
    return !m_store.commit();
}

void EmbeddedBackend::storeOneByOne(const std::vector<PendingWrite> &writes, Report &report)
{
    for (const PendingWrite &write : writes) {
        std::optional<DatabaseError> error = m_store.begin();
        if (!error) {
            error = m_store.replace(write.path, write.value);
            if (error)
                m_store.rollback();
            else if (auto commitError = m_store.commit())
                error = commitFailure(*commitError, write.path);
        }
        // Observers are read only once the commit has held, and are told before the completion, as
        // in a group. A failed write reports its error alone, and the loop goes on.
        if (!error)
            reportObservers(write.path, report);
        report.actions.push_back([done = write.done, error] { if (done) done(error); });
    }
}

void EmbeddedBackend::reportObservers(const DatabasePath &changed, Report &report)
{
    // Observers of the same path share one read.
    QList<std::pair<DatabasePath, QList<ObserverId>>> affected;
    for (auto it = m_observedPaths.cbegin(); it != m_observedPaths.cend(); ++it) {
        // An observer whose read failed earlier in this report already has its error queued, but
        // send() has not yet removed its path, so it must be skipped here.
        if (!it.value().overlaps(changed) || report.failedObservers.contains(it.key()))
            continue;
        // Observers 1 and 2 on one path and 3 on another make two groups, so two reads instead of
        // three.
        auto group = std::find_if(affected.begin(), affected.end(), [&](const auto &g) { return g.first == it.value(); });
        if (group == affected.end())
            affected.append({it.value(), {it.key()}});
        else
            group->second.append(it.key());
    }
    for (const auto &[path, ids] : affected)
        reportSnapshot(ids, path, report);
}

void EmbeddedBackend::reportSnapshot(const QList<ObserverId> &ids, const DatabasePath &path, Report &report)
{
    SqliteTreeStore::ReadResult result = m_store.read(path);
    if (result.error)
        report.failedObservers.append(ids);
    std::weak_ptr<ObserverTable> observers = m_observers;
    report.actions.push_back([observers, ids, result] {
        // The lock fails once the backend is gone, and while the deliveries run it keeps the table
        // alive even if a handler destroys the backend.
        auto table = observers.lock();
        if (!table)
            return;
        // Each id is looked up at its turn, so a handler that stops a later observer in the list
        // spares it this value too.
        for (ObserverId id : ids) {
            if (result.error)
                table->deliverError(id, *result.error);
            else
                table->deliverValue(id, result.value);
        }
    });
}

void EmbeddedBackend::send(Report report)
{
    // Done on the worker before its next job, so no later write reads for an observer that has
    // failed.
    for (ObserverId id : report.failedObservers)
        m_observedPaths.remove(id);
    postToMain([actions = std::move(report.actions)] {
        for (const auto &action : actions)
            action();
    });
}
