#include "RouteDuration.h"

#include <QDateTime>

std::optional<QString> routeDurationText(const QString &firstTime, const QString &lastTime)
{
    const QString pattern = QStringLiteral("dd.MM.yyyy HH:mm");
    const QDateTime first = QDateTime::fromString(firstTime, pattern);
    const QDateTime last = QDateTime::fromString(lastTime, pattern);
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    const qint64 seconds = first.secsTo(last);
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>(seconds % 3600 / 60);
    return QString::asprintf("%02d:%02d", hours, minutes);
}
