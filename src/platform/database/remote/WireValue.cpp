/*
 * Converts recursively between JSON and variants. Nulls are dropped on the way in: an object or
 * array left without members becomes an invalid variant itself, and so vanishes from its parent
 * too.
 */
#include "WireValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace WireValue {

namespace {
QVariant number(double value)
{
    constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
    // 3.0 becomes the integer 3, while 2.5 stays a double. Beyond 2^53 a double can no longer tell
    // neighbouring integers apart, so such values stay doubles.
    if (std::trunc(value) == value && std::abs(value) <= kLargestExactInteger)
        return qint64(value);
    return value;
}

QVariant nonEmpty(QVariantMap map)
{
    return map.isEmpty() ? QVariant() : QVariant(std::move(map));
}
}

QVariant fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool: return json.toBool();
    case QJsonValue::Double: return number(json.toDouble());
    case QJsonValue::String: return json.toString();
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            QVariant member = fromJson(it.value());
            if (member.isValid())
                map.insert(it.key(), std::move(member));
        }
        return nonEmpty(std::move(map));
    }
    case QJsonValue::Array: {
        QVariantMap map;
        const QJsonArray array = json.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            QVariant member = fromJson(array.at(i));
            // A null element leaves a gap and does not shift the later ones: ["a", null, "b"]
            // becomes the keys "0" and "2".
            if (member.isValid())
                map.insert(QString::number(i), std::move(member));
        }
        return nonEmpty(std::move(map));
    }
    default: return {};
    }
}

QJsonValue toJson(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    // Maps are walked here so that a null member at any depth of nested maps is written as an
    // explicit null.
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QJsonObject object;
        for (auto [key, member] : value.toMap().asKeyValueRange())
            object.insert(key, toJson(member));
        return object;
    }
    return QJsonValue::fromVariant(value);
}

}
