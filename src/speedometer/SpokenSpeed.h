#pragma once

#include <QString>
#include <chrono>
#include <optional>

// When a screen reader hears the speed figure again. Qt Quick tells the screen reader each
// time the figure's accessible name changes, and fixes come about once a second: renaming it on
// every fix would talk over everything else the user listens to, and a steady speed wobbling by
// a unit or two is not news. So the name ("42 km/h") changes at once for a new unit (the user
// just asked for it), and otherwise at most every few seconds, when the shown figure is a few
// units away from the one last said or has come to rest at zero (a stop is worth hearing even
// from a crawl). A fix that comes too soon is not lost: the next one says it.
class SpokenSpeed
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kQuietTime{3};
    static constexpr long long kNewsworthyChange = 5;

    // The name to give the figure now, or nothing to keep the one it has.
    std::optional<QString> nameFor(const QString &figure, const QString &unit, Clock::time_point now);

private:
    bool isNews(long long figure) const;

    std::optional<long long> m_saidFigure;
    QString m_saidUnit;
    Clock::time_point m_saidAt;
};
