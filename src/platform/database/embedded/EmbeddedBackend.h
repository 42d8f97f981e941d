#pragma once

#include "platform/database/DatabaseBackend.h"
#include "SerialWorker.h"
#include "SqliteTreeStore.h"

#include <QHash>
#include <memory>
#include <variant>
#include <vector>

// The database on this machine: the tree lives in a SQLite file (SqliteTreeStore) and observers
// are told in process. All SQL runs on one worker thread in call order, so a read sees every
// write made before it; values, large ones included, are built there and handed to the main
// thread finished.
//
// Group commit: writes that queue up while the worker is busy are stored in one transaction
// (at most kMaxWritesPerCommit), so one sync of the disk makes all of them durable. Each write
// still lands whole or not at all; if anything in a group fails, the group is undone and its
// writes are stored one transaction each, so every write gets its own true outcome. Observers
// and completions of a group are told only after its commit, in write order, each observer
// with the value as it stood after that write.
class EmbeddedBackend final : public DatabaseBackend
{
public:
    explicit EmbeddedBackend(const QString &filePath);
    // Finishes every queued write before closing the file.
    ~EmbeddedBackend() override;

    void write(const DatabasePath &path, const QVariant &value, WriteCompletion done) override;
    void read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    // Map nodes come with their child keys; children load from a pinned read (PinnedReadSource).
    void readChildrenOnDemand(const DatabasePath &path, SnapshotHandler onSnapshot, ErrorHandler onError) override;
    bool readsChildrenOnDemand() const override { return true; }
    void startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void stopObserving(ObserverId id) override;
    void waitUntilIdle() override;
    std::optional<DatabaseError> storeError() override;

private:
    static constexpr std::size_t kMaxWritesPerCommit = 1000;

    struct PendingWrite
    {
        DatabasePath path;
        QVariant value;
        WriteCompletion done;
    };
    using Job = std::variant<PendingWrite, std::function<void()>>; // a write, or other worker work
    // What the main thread is to be told, in order, once the worker's step is final.
    struct Report
    {
        std::vector<std::function<void()>> actions;
        QList<ObserverId> failedObservers; // told of their failure; to be forgotten
    };
    class ObserverTable;

    void handle(std::vector<Job> &jobs);
    void storeWrites(std::vector<PendingWrite> &writes);
    bool storeAsOneGroup(const std::vector<PendingWrite> &writes, Report &report);
    void storeOneByOne(const std::vector<PendingWrite> &writes, Report &report);
    void reportObservers(const DatabasePath &changed, Report &report);
    void reportSnapshot(const QList<ObserverId> &ids, const DatabasePath &path, Report &report);
    void send(Report report);

    const QString m_filePath;
    // Worker thread only.
    SqliteTreeStore m_store;
    // Set on the worker before any other work; read after waiting for the worker.
    std::optional<DatabaseError> m_openError;
    QHash<ObserverId, DatabasePath> m_observedPaths;
    // Main thread only; deliveries hold it weakly, so none outlives the backend.
    std::shared_ptr<ObserverTable> m_observers;
    // Declared last: destroyed first, so queued work still finds the store open.
    SerialWorker<Job> m_worker;
};
