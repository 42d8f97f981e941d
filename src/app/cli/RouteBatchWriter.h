#pragma once

#include "platform/database/DatabaseReference.h"
#include "screenkit/PointRecord.h"
#include "screenkit/RouteSummary.h"

#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

// Stores a route's point records under <install>/RecordList/<key> as they are made, a batch at
// a time (one update of the database each, whose writes the embedded store commits together),
// and the route's summary after its last record. At most two batches are on their way at once,
// so memory holds a few thousand records whatever the route's length. For the commands: it runs
// the main queue while it waits for the database.
class RouteBatchWriter
{
public:
    static constexpr qsizetype RecordsPerBatch = 4096;

    RouteBatchWriter(const DatabaseReference &install, const QString &key);

    // Takes the route's next record, in Order; the error of a batch that could not be stored.
    std::optional<QString> add(const PointRecord &record);
    // Stores the records still held, then the summary of all of them.
    std::optional<QString> finish();
    // Removes what was stored of the route, so that a failure part way leaves none of it.
    std::optional<QString> discard();

    qint64 recordCount() const { return m_summary.points; }

private:
    // The writes handed to the database and not answered yet, and the first failure among all.
    // Shared with their completions, which may come after a wait gave up.
    struct Writes
    {
        int onTheirWay = 0;
        std::optional<QString> failure;
    };

    std::optional<QString> sendBatch();
    // Counts a write as on its way until its completion runs.
    DatabaseReference::Completion counted();
    // Runs the main queue until no more than `writes` are on their way; the first failure.
    std::optional<QString> waitUntilOnTheirWay(int writes);

    DatabaseReference m_install;
    DatabaseReference m_route;
    QString m_key;
    QVariantMap m_batch;
    RouteSummary m_summary;
    std::shared_ptr<Writes> m_writes = std::make_shared<Writes>();
};
