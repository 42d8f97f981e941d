#pragma once

#include <QString>
#include <optional>

// The time between a route's first and last point as "HH:mm", hours not wrapped at 24.
// Both texts are in the recorder's "dd.MM.yyyy HH:mm" form in local time; none when either
// does not read. A last time before the first gives "00:00".
std::optional<QString> routeDurationText(const QString &firstTime, const QString &lastTime);
