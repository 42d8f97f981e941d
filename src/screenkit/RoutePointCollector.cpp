/*
 * Turns a route's records into points and hands them on in chunks, so a long route need not be
 * held whole. A record arrives either complete through child(), or in pieces as beginChild(), its
 * leaf() calls and endChild(); both ways use the same reader. Points short of a full chunk stay in
 * m_points. The route's unit comes from the record with the smallest key, in whatever order the
 * records arrive.
 */
#include "RoutePointCollector.h"

#include "PointRecordReader.h"

#include <QVariantMap>
#include <utility>

namespace {
// Must keep the order of the Field values: leaf() stores by position here and endChild() reads by
// Field.
constexpr std::array<QByteArrayView, 5> kFieldNames = {"Order", "Speed", "Time", "XY", "UnitLabel"};
}

RoutePointCollector::RoutePointCollector(qsizetype chunkPoints, ChunkTaker take)
    : m_unit(PointRecordReader::unit(QVariant())), m_chunkPoints(chunkPoints), m_take(std::move(take))
{
}

void RoutePointCollector::append(DrawLine point)
{
    m_points.append(std::move(point));
    // The exchange empties the member before the taker runs, so the next point starts a new chunk.
    if (m_points.size() >= m_chunkPoints)
        m_take(std::exchange(m_points, {}));
}

void RoutePointCollector::beginChild(QByteArrayView key)
{
    m_fields.fill(QVariant());
    m_recordIsLeaf = false;
    m_firstSoFar = isFirstSoFar(QUtf8StringView(key));
}

void RoutePointCollector::child(const QString &key, const QVariant &value)
{
    if (isFirstSoFar(key))
        m_unit = PointRecordReader::unitOfRoute(QVariantMap{{key, value}});
    if (std::optional<DrawLine> point = PointRecordReader::point(value))
        append(std::move(*point));
}

bool RoutePointCollector::isFirstSoFar(QAnyStringView key)
{
    // A smaller key arriving later replaces the first one, and its record then sets the unit anew.
    if (m_firstKey && QAnyStringView::compare(key, *m_firstKey) >= 0)
        return false;
    m_firstKey = key.toString();
    return true;
}

void RoutePointCollector::leaf(QByteArrayView path, const QVariant &value)
{
    // An empty path means the child is a bare value with no fields, so it gives no point.
    if (path.isEmpty()) {
        m_recordIsLeaf = true;
        return;
    }
    const qsizetype slash = path.indexOf('/');
    const QByteArrayView name = slash < 0 ? path : path.first(slash);
    for (size_t field = 0; field < kFieldNames.size(); ++field) {
        if (name == kFieldNames[field]) {
            // For "Time/x" the field holds a subtree, not text. An empty map stands in for it, so
            // the reader rejects it just as it would in a complete record.
            m_fields[field] = slash < 0 ? value : QVariant(QMetaType::fromType<QVariantMap>());
            return;
        }
    }
}

void RoutePointCollector::endChild()
{
    if (m_firstSoFar)
        m_unit = PointRecordReader::unit(m_recordIsLeaf ? QVariant() : m_fields[UnitLabel]);
    if (m_recordIsLeaf)
        return;
    // A field that never arrived is still invalid from beginChild() and is passed as null, the
    // reader's sign for absent.
    const auto field = [this](Field name) { return m_fields[name].isValid() ? &m_fields[name] : nullptr; };
    if (std::optional<DrawLine> point = PointRecordReader::point({field(Order), field(Speed), field(Time), field(XY)}))
        append(std::move(*point));
}
