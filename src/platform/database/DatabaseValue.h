#pragma once

#include "DatabaseError.h"
#include "DatabasePath.h"

#include <QVariant>
#include <optional>

// Checks a value before it is stored at `path` and brings it to the one form that backends
// and snapshots use: maps of text keys (QVariantMap), QString, qint64, double and bool; a null
// QVariant for "nothing". Members that are null are dropped and a map left empty is null, as in
// the hosted database; a list becomes a map keyed "0", "1", ...
struct DatabaseValue
{
    // The normalised value, or the error that names the first offending key. Refuses keys that
    // break the key rules, nesting deeper than the depth limit below `path`, non-finite numbers,
    // over-long texts and every type that has no JSON form.
    static DatabaseValue normalized(const QVariant &value, const DatabasePath &path);

    static bool isNull(const QVariant &value);

    QVariant value;
    std::optional<DatabaseError> error;
};
