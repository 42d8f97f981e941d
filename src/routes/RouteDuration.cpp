#include "RouteDuration.h"

#include <QDateTime>
#include <algorithm>

std::optional<QString> routeDurationText(const QString &firstTime, const QString &lastTime)
{
    const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
    const QDateTime first = QDateTime::fromString(firstTime, pattern);
    const QDateTime last = QDateTime::fromString(lastTime, pattern);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    // A last point timed before the first (a clock set back, a damaged record) took no time.
    const qint64 seconds = std::max<qint64>(0, first.secsTo(last));
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    return QString::asprintf("%02d:%02d", hours, minutes);
}
