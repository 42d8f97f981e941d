#include "RouteDuration.h"

#include <QDateTime>
#include <algorithm>

std::optional<qint64> routeDurationMinutes(const QString &firstTime, const QString &lastTime)
{
    const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
    const QDateTime first = QDateTime::fromString(firstTime, pattern);
    const QDateTime last = QDateTime::fromString(lastTime, pattern);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    // A last point timed before the first (a clock set back, a damaged record) took no time.
    return std::max<qint64>(0, first.secsTo(last)) / 60;
}

std::optional<QString> routeDurationText(const QString &firstTime, const QString &lastTime)
{
    const std::optional<qint64> minutes = routeDurationMinutes(firstTime, lastTime);
    if (!minutes)
        return std::nullopt;
    return QString::asprintf("%02d:%02d", static_cast<int>(*minutes / 60), static_cast<int>(*minutes % 60));
}
