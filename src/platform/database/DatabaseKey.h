#pragma once

#include <QString>
#include <optional>

// The hosted database's rules for one key (one path component, or one member name inside a
// stored value). The embedded backend applies the same rules, so data written here can later
// be moved to the hosted database unchanged.
namespace DatabaseKey {

constexpr int kMaxKeyBytes = 768;  // UTF-8 bytes of one key
constexpr int kMaxDepth = 32;      // keys from the root down to the deepest stored leaf

// Why `key` is refused, or nullopt when it is acceptable.
std::optional<QString> problem(const QString &key);

}
