#include "RouteBatchWriter.h"

#include "platform/foundation/DispatchQueue.h"
#include "screenkit/PointRecordReader.h"
#include "screenkit/StoredNames.h"

#include <utility>

namespace {
// How long one write may take before the database counts as not answering.
constexpr int kWriteTimeoutMilliseconds = 60000;
// A batch is made while the one before it is stored.
constexpr int kBatchesOnTheirWay = 2;
const QString kUnitLabel = QStringLiteral("UnitLabel");
}

RouteBatchWriter::RouteBatchWriter(const DatabaseReference &install, const QString &key)
    : m_install(install), m_route(install.child(DatabaseNames::RouteList).child(key)), m_key(key)
{
}

std::optional<QString> RouteBatchWriter::add(const PointRecord &record)
{
    const QVariantMap value = record.toValue();
    // The summary reads the records as the route list would read them back.
    if (m_summary.points == 0)
        m_summary.unit = PointRecordReader::unit(value.value(kUnitLabel));
    if (const std::optional<DrawLine> point = PointRecordReader::point(value))
        m_summary.add(*point);
    m_batch.insert(m_route.childByAutoId().key(), value);
    return m_batch.size() < RecordsPerBatch ? m_writes->failure : sendBatch();
}

std::optional<QString> RouteBatchWriter::sendBatch()
{
    if (const std::optional<QString> failure = waitUntilOnTheirWay(kBatchesOnTheirWay - 1))
        return failure;
    m_route.updateChildValues(std::exchange(m_batch, {}), counted());
    return m_writes->failure;
}

DatabaseReference::Completion RouteBatchWriter::counted()
{
    ++m_writes->onTheirWay;
    return [writes = m_writes](std::optional<DatabaseError> error) {
        --writes->onTheirWay;
        if (error && !writes->failure)
            writes->failure = error->message;
    };
}

std::optional<QString> RouteBatchWriter::waitUntilOnTheirWay(int writes)
{
    if (!runMainQueueUntil([&] { return m_writes->onTheirWay <= writes; }, kWriteTimeoutMilliseconds))
        return QStringLiteral("the database did not answer in time");
    return m_writes->failure;
}

std::optional<QString> RouteBatchWriter::finish()
{
    if (!m_batch.isEmpty()) {
        if (const std::optional<QString> failure = sendBatch())
            return failure;
    }
    // The summary goes last: a route listed with its summary has all of its points.
    m_install.child(DatabaseNames::RouteSummaries).child(m_key).setValue(m_summary.toValue(), counted());
    return waitUntilOnTheirWay(0);
}

std::optional<QString> RouteBatchWriter::discard()
{
    m_batch.clear();
    // A batch still on its way would land after the removal.
    waitUntilOnTheirWay(0);
    m_writes->failure.reset();
    m_route.removeValue(counted());
    return waitUntilOnTheirWay(0);
}
