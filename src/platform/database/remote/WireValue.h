#pragma once

#include <QJsonValue>
#include <QVariant>

// Values between the wire's JSON and the form backends hand out (see DatabaseValue): maps of
// text keys, QString, qint64 for whole numbers, double, bool, null. The server may send a node
// whose keys are 0..n as an array; it becomes the map keyed "0", "1", ... it was written as.
namespace WireValue {

QVariant fromJson(const QJsonValue &json);
QJsonValue toJson(const QVariant &value);

}
