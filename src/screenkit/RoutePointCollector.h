#pragma once

#include "DrawLine.h"
#include "platform/database/ChildLeafReceiver.h"

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

// Collects a route's points from the leaves of its point records as they stream past: for each
// record the point PointRecordReader gives for the record whole, and the unit of the record first
// in key order. A field with keys below it counts as a map, as it
// would in the record's value.
class RoutePointCollector final : public ChildLeafReceiver
{
public:
    using ChunkTaker = std::function<void(QList<DrawLine> &&points)>;

    // Hands the points to `take` each time `chunkPoints` have been collected, instead of keeping
    // them all; takePoints() then gives the ones collected since.
    RoutePointCollector(qsizetype chunkPoints, ChunkTaker take);

    void beginChild(QByteArrayView key) override;
    void leaf(QByteArrayView path, const QVariant &value) override;
    void endChild() override;
    void child(const QString &key, const QVariant &value) override;

    // The points not handed over yet, in the order their records came.
    QList<DrawLine> takePoints() { return std::move(m_points); }
    // km/h for a route without records.
    QString unit() const { return m_unit; }

private:
    // Whether `key` comes before every key seen so far, in the order of QString keys.
    bool isFirstSoFar(QAnyStringView key);
    void append(DrawLine point);

    enum Field { Order, Speed, Time, XY, UnitLabel, FieldCount };

    std::array<QVariant, FieldCount> m_fields;
    bool m_recordIsLeaf = false;
    bool m_firstSoFar = false;
    std::optional<QString> m_firstKey;
    QString m_unit;
    QList<DrawLine> m_points;
    qsizetype m_chunkPoints = 0;
    ChunkTaker m_take;
};
