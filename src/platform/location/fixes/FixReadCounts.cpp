/*
 * Builds the one-line report of a read: the fix count first, then the reasons for skipping whose
 * count is above zero.
 */
#include "FixReadCounts.h"

#include <QStringList>

QString FixReadCounts::summary() const
{
    QStringList reasons;
    const auto add = [&reasons](int count, const char *what) {
        if (count > 0)
            reasons << QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
    };
    add(badChecksums, "bad checksums");
    add(corruptLines, "corrupt");
    add(withoutFix, "without fix");
    add(repeated, "repeated");
    add(untimed, "untimed");
    QString text = QStringLiteral("%1 fixes").arg(fixes);
    // These fixes are already in the count of fixes, so they stand beside it and not among the
    // skipped.
    if (clockTimed > 0)
        text += QStringLiteral(" (%1 timed by this machine's clock: the receiver's date was not usable)").arg(clockTimed);
    if (!reasons.isEmpty())
        text += QStringLiteral("; skipped: ") + reasons.join(QStringLiteral(", "));
    return text;
}
