/*
 * Compares each figure with the one last said and returns a name only when one is due.
 */
#include "SpokenSpeed.h"

#include <cstdlib>

std::optional<QString> SpokenSpeed::nameFor(const QString &figure, const QString &unit, Clock::time_point now)
{
    const long long shown = figure.toLongLong();
    const bool newUnit = !m_saidFigure || unit != m_saidUnit;
    if (!newUnit && (now - m_saidAt < kQuietTime || !isNews(shown)))
        return std::nullopt;
    m_saidFigure = shown;
    m_saidUnit = unit;
    m_saidAt = now;
    return figure + QLatin1Char(' ') + unit;
}

bool SpokenSpeed::isNews(long long figure) const
{
    // Needs m_saidFigure set, which nameFor ensures. From 42, 46 is no news and 47 is.
    return std::llabs(figure - *m_saidFigure) >= kNewsworthyChange || (figure == 0 && *m_saidFigure != 0);
}
