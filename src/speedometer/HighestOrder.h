#pragma once

#include "platform/database/DataSnapshot.h"

#include <QString>
#include <optional>

// The "Order" a recording left running goes on from: the highest one among the route's stored
// points. Every point must hold a whole number from 0 to 2^53 (the largest a JSON number keeps
// exactly); the numbering then goes on in 64-bit arithmetic. Anything else (text, a fraction,
// 1e300, a negative number, no "Order") means the stored numbering cannot be trusted to go on.
namespace HighestOrder {

constexpr qint64 Largest = qint64(1) << 53;

struct Result
{
    std::optional<qint64> order; // 0 for a route without points
    QString problem;             // why there is none, naming the point
};

Result of(const DataSnapshot &route);

}
