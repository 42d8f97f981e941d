#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The whole minutes between a route's first and last point. Both texts are in the recorder's
// "dd.MM.yyyy HH:mm" form in local time; none when either does not read. A last time before
// the first gives 0.
std::optional<qint64> routeDurationMinutes(const QString &firstTime, const QString &lastTime);

// The same time as "HH:mm", hours not wrapped at 24.
std::optional<QString> routeDurationText(const QString &firstTime, const QString &lastTime);
