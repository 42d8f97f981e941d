/*
 * Builds, checks and takes apart route keys, and words the refusal of a name. The first hyphen is
 * the separator throughout, so a name may hold hyphens of its own: "12-a-b" is second 12 and name
 * "a-b". Checking a stored key runs its name through the same test as a newly typed one, so both
 * follow one set of rules.
 */
#include "RouteKey.h"

#include "platform/database/DatabaseKey.h"
#include "platform/foundation/Bundle.h"

#include <algorithm>

namespace {
bool isForbidden(QChar character)
{
    static const QString reserved = QStringLiteral(".#$[]/");
    return reserved.contains(character) || character.category() == QChar::Other_Control;
}

// A control character has no face of its own: it is named by its code point.
QString shown(QChar character)
{
    // A tab is shown as "U+0009"; the upper case is for hex letters, as in "U+001F".
    if (character.category() == QChar::Other_Control)
        return QStringLiteral("U+%1").arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("\u201c%1\u201d").arg(character);
}
}

namespace RouteKey {

std::optional<Refusal> refusalFor(const QString &name, qint64 startSeconds)
{
    if (std::any_of(name.cbegin(), name.cend(), isForbidden))
        return Refusal::ForbiddenCharacter;
    // The limit applies to the UTF-8 bytes of the whole key, so the digits and the hyphen use up
    // part of it and a letter such as "é" counts as two.
    if (make(startSeconds, name).toUtf8().size() > DatabaseKey::kMaxKeyBytes)
        return Refusal::TooLong;
    return std::nullopt;
}

QString make(qint64 startSeconds, const QString &name)
{
    // A minus sign would put a hyphen at the front, where the readers look for the separator.
    return QString::number(std::max<qint64>(startSeconds, 0)) + QLatin1Char('-') + name;
}

bool isValid(const QString &key)
{
    const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
    const QStringView seconds = QStringView(key).left(hyphen);
    // A position of -1 means no hyphen and 0 means no digits before it; both are refused.
    if (hyphen <= 0 || !std::all_of(seconds.cbegin(), seconds.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool ok = false;
    const qint64 startSeconds = seconds.toLongLong(&ok);
    // The conversion also fails for digits that exceed 64 bits, which the digit test lets through.
    return ok && !refusalFor(key.mid(hyphen + 1), startSeconds);
}

qint64 startSecondsOf(const QString &key)
{
    return QStringView(key).left(key.indexOf(QLatin1Char('-'))).toLongLong();
}

QString nameOf(const QString &key)
{
    return key.mid(key.indexOf(QLatin1Char('-')) + 1);
}

QString message(Refusal refusal, const QString &name)
{
    switch (refusal) {
    case Refusal::ForbiddenCharacter: {
        const auto character = std::find_if(name.cbegin(), name.cend(), isForbidden);
        return localized(QStringLiteral("A name cannot contain %1: . # $ [ ] / and control characters are not allowed."))
            .arg(character != name.cend() ? shown(*character) : QString());
    }
    case Refusal::TooLong:
        return localized(QStringLiteral("This name is too long."));
    }
    return {};
}

}
