#include "KeyOrder.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

namespace KeyOrder {

namespace {
// "0", "7", "-12", but not "007", "-0", "+3" or " 3": only the canonical decimal form.
std::optional<qint32> integerKey(const QString &key)
{
    static const QRegularExpression canonicalInteger(QStringLiteral("^(0|-?[1-9][0-9]{0,9})$"));
    if (!canonicalInteger.match(key).hasMatch())
        return std::nullopt;
    const qint64 value = key.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// QString compares UTF-16 units, which puts characters beyond U+FFFF before U+E000..U+FFFF;
// comparing UCS-4 keeps code point order.
bool codePointLess(const QString &a, const QString &b)
{
    return a.toUcs4() < b.toUcs4();
}
}

bool lessThan(const QString &a, const QString &b)
{
    const auto intA = integerKey(a);
    const auto intB = integerKey(b);
    if (intA && intB)
        return *intA < *intB;
    if (intA || intB)
        return bool(intA);
    return codePointLess(a, b);
}

}
