#include "EmbeddedBackend.h"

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

EmbeddedBackend::EmbeddedBackend(const QString &filePath)
    : m_observers(std::make_shared<ObserverTable>())
{
    // An open failure is kept by the store and reported by every operation.
    m_worker.post([this, filePath] { m_store.open(filePath); });
}

EmbeddedBackend::~EmbeddedBackend() = default;

void EmbeddedBackend::write(const DatabasePath &path, const QVariant &value, WriteCompletion done)
{
    m_worker.post([this, path, value, done = std::move(done)] {
        std::optional<DatabaseError> error = m_store.replace(path, value);
        if (!error)
            notifyObservers(path);
        postToMain([done, error] { if (done) done(error); });
    });
}

void EmbeddedBackend::read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    m_worker.post([this, path, onValue = std::move(onValue), onError = std::move(onError)] {
        SqliteTreeStore::ReadResult result = m_store.read(path);
        postToMain([onValue, onError, result] {
            if (result.error) {
                if (onError)
                    onError(*result.error);
            } else {
                onValue(result.value);
            }
        });
    });
}

void EmbeddedBackend::startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError)
{
    m_observers->add(id, std::move(onValue), std::move(onError));
    m_worker.post([this, id, path] {
        m_observedPaths.insert(id, path);
        deliverSnapshot({id}, path);
    });
}

void EmbeddedBackend::stopObserving(ObserverId id)
{
    m_observers->remove(id);
    m_worker.post([this, id] { m_observedPaths.remove(id); });
}

void EmbeddedBackend::waitUntilIdle()
{
    m_worker.waitUntilIdle();
}

void EmbeddedBackend::notifyObservers(const DatabasePath &changed)
{
    // Observers of the same path share one read.
    QList<std::pair<DatabasePath, QList<ObserverId>>> affected;
    for (auto it = m_observedPaths.cbegin(); it != m_observedPaths.cend(); ++it) {
        if (!it.value().overlaps(changed))
            continue;
        auto group = std::find_if(affected.begin(), affected.end(), [&](const auto &g) { return g.first == it.value(); });
        if (group == affected.end())
            affected.append({it.value(), {it.key()}});
        else
            group->second.append(it.key());
    }
    for (const auto &[path, ids] : affected)
        deliverSnapshot(ids, path);
}

void EmbeddedBackend::deliverSnapshot(const QList<ObserverId> &ids, const DatabasePath &path)
{
    SqliteTreeStore::ReadResult result = m_store.read(path);
    if (result.error) {
        for (ObserverId id : ids)
            m_observedPaths.remove(id);
    }
    std::weak_ptr<ObserverTable> observers = m_observers;
    postToMain([observers, ids, result] {
        auto table = observers.lock();
        if (!table)
            return;
        for (ObserverId id : ids) {
            if (result.error)
                table->deliverError(id, *result.error);
            else
                table->deliverValue(id, result.value);
        }
    });
}
