#pragma once

#include "platform/database/DatabaseBackend.h"
#include "SerialWorker.h"
#include "SqliteTreeStore.h"

#include <QHash>
#include <memory>

// The database on this machine: the tree lives in a SQLite file (SqliteTreeStore) and observers
// are told in process. All SQL runs on one worker thread in call order, so a read sees every
// write made before it; values, large ones included, are built there and handed to the main
// thread finished.
class EmbeddedBackend final : public DatabaseBackend
{
public:
    explicit EmbeddedBackend(const QString &filePath);
    // Finishes every queued write before closing the file.
    ~EmbeddedBackend() override;

    void write(const DatabasePath &path, const QVariant &value, WriteCompletion done) override;
    void read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void stopObserving(ObserverId id) override;

    void waitUntilIdle() override;

private:
    class ObserverTable;

    void notifyObservers(const DatabasePath &changed);
    void deliverSnapshot(const QList<ObserverId> &ids, const DatabasePath &path);

    // Worker thread only.
    SqliteTreeStore m_store;
    QHash<ObserverId, DatabasePath> m_observedPaths;
    // Main thread only; deliveries hold it weakly, so none outlives the backend.
    std::shared_ptr<ObserverTable> m_observers;
    // Declared last: destroyed first, so queued work still finds the store open.
    SerialWorker m_worker;
};
