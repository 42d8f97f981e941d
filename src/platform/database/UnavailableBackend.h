#pragma once

#include "DatabaseBackend.h"

#include <QSet>
#include <memory>

// Stands in for a database that cannot be opened (an address this build has no backend for):
// every operation fails with the same error, on the main thread, and nothing is stored.
class UnavailableBackend final : public DatabaseBackend
{
public:
    explicit UnavailableBackend(DatabaseError reason) : m_reason(std::move(reason)) {}

    void write(const DatabasePath &path, const QVariant &value, WriteCompletion done) override;
    void read(const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void startObserving(ObserverId id, const DatabasePath &path, ValueHandler onValue, ErrorHandler onError) override;
    void stopObserving(ObserverId id) override;

private:
    DatabaseError m_reason;
    std::shared_ptr<QSet<ObserverId>> m_liveObservers = std::make_shared<QSet<ObserverId>>();
};
