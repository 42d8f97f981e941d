#pragma once

#include <QString>

// The hosted database's order of sibling keys: keys that read as 32-bit integers come first,
// by numeric value; all other keys follow, by Unicode code point.
namespace KeyOrder {

bool lessThan(const QString &a, const QString &b);

}
