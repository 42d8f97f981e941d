/*
 * Tests one key for emptiness, then forbidden characters, then encoded size, and words the first
 * rule it breaks.
 */
#include "DatabaseKey.h"

namespace DatabaseKey {

namespace {
bool isForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral(".#$/[]");
    const ushort code = c.unicode();
    return code < 0x20 || code == 0x7F || forbidden.contains(c);
}
}

std::optional<QString> problem(const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("a key may not be empty");
    for (QChar c : key) {
        if (isForbidden(c))
            return QStringLiteral("a key may not contain \".\", \"#\", \"$\", \"/\", \"[\", \"]\" or control characters");
    }
    // The limit counts UTF-8 bytes, not characters: 300 characters of three bytes each make 900
    // and are refused.
    if (key.toUtf8().size() > kMaxKeyBytes)
        return QStringLiteral("a key may not be longer than %1 bytes").arg(kMaxKeyBytes);
    return std::nullopt;
}

}
