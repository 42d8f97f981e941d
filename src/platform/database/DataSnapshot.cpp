#include "DataSnapshot.h"

#include "KeyOrder.h"

#include <algorithm>

QList<DataSnapshot> DataSnapshot::children() const
{
    if (m_value.metaType().id() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = m_value.toMap();
    QList<DataSnapshot> result;
    result.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.append(DataSnapshot(it.key(), it.value()));
    std::stable_sort(result.begin(), result.end(), [](const DataSnapshot &a, const DataSnapshot &b) {
        return KeyOrder::lessThan(a.m_key, b.m_key);
    });
    return result;
}

qsizetype DataSnapshot::childrenCount() const
{
    return m_value.metaType().id() == QMetaType::QVariantMap ? m_value.toMap().size() : 0;
}

DataSnapshot DataSnapshot::childSnapshot(const QString &path) const
{
    const QStringList keys = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (keys.isEmpty())
        return *this;
    QVariant node = m_value;
    for (const QString &key : keys) {
        if (node.metaType().id() != QMetaType::QVariantMap)
            return DataSnapshot(keys.last(), QVariant());
        node = node.toMap().value(key);
    }
    return DataSnapshot(keys.last(), node);
}
