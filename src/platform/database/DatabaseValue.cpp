/*
 * Rebuilds a value recursively in its storable form. leafOrTree() picks a conversion by the
 * variant's type; maps and lists go through tree(), which calls leafOrTree() again for each member
 * with the path extended by its key. The first failure is kept in the Normalizer and ends the
 * walk. Since a failed conversion and a legitimately empty one both return null, `error` has to be
 * looked at before the result is used.
 */
#include "DatabaseValue.h"

#include "DatabaseKey.h"

#include <cmath>
#include <limits>

namespace {
constexpr qsizetype kMaxTextBytes = 10 * 1024 * 1024;

DatabaseError valueError(const DatabasePath &path, const QString &problem)
{
    return DatabaseError{DatabaseError::Kind::InvalidValue,
                         QStringLiteral("Invalid value at \"%1\": %2").arg(path.toString(), problem)};
}

// With a limit of 10485760 bytes, texts of up to 3495253 units pass on the multiplication alone.
bool isTextTooLong(const QString &text)
{
    // A UTF-16 unit becomes at most 3 UTF-8 bytes: only long texts need encoding to tell.
    return text.size() * 3 > kMaxTextBytes && text.toUtf8().size() > kMaxTextBytes;
}

// Holds the state of one walk; use a fresh instance for each value, because a set `error` makes
// every later leafOrTree() call return null.
class Normalizer
{
public:
    std::optional<DatabaseError> error;

    QVariant leafOrTree(const QVariant &value, const DatabasePath &path)
    {
        if (error || DatabaseValue::isNull(value))
            return {};
        switch (value.metaType().id()) {
        case QMetaType::QVariantMap: return tree(value.toMap(), path);
        case QMetaType::QVariantHash: return tree(mapOf(value.toHash()), path);
        case QMetaType::QVariantList: return list(value.toList(), path);
        case QMetaType::QStringList: return list(QVariant(value.toStringList()).toList(), path);
        case QMetaType::QString: return text(value.toString(), path);
        case QMetaType::Bool: return value.toBool();
        // The integer types in this group all fit into qint64, so they need no range check, unlike
        // the unsigned ones below.
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong: return value.toLongLong();
        case QMetaType::ULong:
        case QMetaType::ULongLong: return unsignedInteger(value.toULongLong(), path);
        case QMetaType::Float:
        case QMetaType::Double: return number(value.toDouble(), path);
        default:
            return fail(valueError(path, QStringLiteral("a %1 cannot be stored").arg(QString::fromLatin1(value.typeName()))));
        }
    }

private:
    static QVariantMap mapOf(const QVariantHash &hash)
    {
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }

    QVariant tree(const QVariantMap &members, const DatabasePath &path)
    {
        QVariantMap result;
        for (auto [key, member] : members.asKeyValueRange()) {
            // Key and depth are checked before the member's value is looked at, so a null member
            // under a bad key is refused too, not silently dropped.
            if (auto problem = DatabaseKey::problem(key)) {
                return fail({DatabaseError::Kind::InvalidValue,
                             QStringLiteral("Invalid key \"%1\" in the value at \"%2\": %3").arg(key, path.toString(), *problem)});
            }
            const DatabasePath memberPath = DatabasePath(path.components() + QStringList{key});
            // Depth counts from the root of the database, not of the value: at a path of depth 31,
            // {"a": {"b": 1}} puts "a" at 32, which is allowed, and "b" at 33, which is refused.
            if (memberPath.depth() > DatabaseKey::kMaxDepth) {
                return fail(valueError(memberPath, QStringLiteral("the value nests deeper than %1 levels from the root")
                                                       .arg(DatabaseKey::kMaxDepth)));
            }
            QVariant normalized = leafOrTree(member, memberPath);
            if (error)
                return {};
            // Dropping works from the bottom up: in {"a": {"b": null}} "b" goes, "a" is left empty
            // and becomes null, and so the whole value is null.
            if (!DatabaseValue::isNull(normalized))
                result.insert(key, normalized);
        }
        return result.isEmpty() ? QVariant() : QVariant(result);
    }

    QVariant list(const QVariantList &items, const DatabasePath &path)
    {
        QVariantMap byIndex;
        // Positions are fixed before nulls are dropped, so a list of x, null, y becomes {"0": x,
        // "2": y} and leaves a gap.
        for (qsizetype i = 0; i < items.size(); ++i)
            byIndex.insert(QString::number(i), items[i]);
        return tree(byIndex, path);
    }

    QVariant text(const QString &text, const DatabasePath &path)
    {
        if (isTextTooLong(text))
            return fail(valueError(path, QStringLiteral("the text is longer than %1 bytes").arg(kMaxTextBytes)));
        return text;
    }

    QVariant unsignedInteger(quint64 number, const DatabasePath &path)
    {
        // Stored integers are signed, so anything above 2^63 - 1 is refused; the cast below would
        // turn it negative.
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return fail(valueError(path, QStringLiteral("the integer %1 is out of range").arg(number)));
        return qint64(number);
    }

    QVariant number(double number, const DatabasePath &path)
    {
        if (!std::isfinite(number))
            return fail(valueError(path, QStringLiteral("numbers must be finite")));
        return number;
    }

    QVariant fail(DatabaseError failure)
    {
        // Only the first failure is kept, so the message names the place where the walk stopped.
        if (!error)
            error = std::move(failure);
        return {};
    }
};
}

DatabaseValue DatabaseValue::normalized(const QVariant &value, const DatabasePath &path)
{
    Normalizer normalizer;
    QVariant result = normalizer.leafOrTree(value, path);
    if (normalizer.error)
        return {QVariant(), normalizer.error};
    return {result, std::nullopt};
}

bool DatabaseValue::isNull(const QVariant &value)
{
    // Only an invalid variant or a nullptr counts as null; an empty QString is a value and is
    // stored.
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}
