/*
 * Folds speeds one by one into a running tally, which also serves the whole-list form, so both
 * ways give the same figures.
 */
#include "SpeedFigures.h"

#include <algorithm>

SpeedFigures SpeedFigures::of(const QList<DrawLine> &points)
{
    Q_ASSERT(!points.isEmpty());
    Tally tally;
    for (const DrawLine &point : points)
        tally.add(point.Speed);
    return tally.figures();
}

void SpeedFigures::Tally::add(qint64 speed)
{
    // The first speed replaces the initial zeros; otherwise speeds of 30 and 40 would report a
    // minimum of 0.
    m_min = m_count == 0 ? speed : std::min(m_min, speed);
    m_max = m_count == 0 ? speed : std::max(m_max, speed);
    m_sum += static_cast<double>(speed);
    ++m_count;
}

SpeedFigures SpeedFigures::Tally::figures() const
{
    Q_ASSERT(m_count > 0);
    return {m_min, static_cast<qint64>(m_sum / static_cast<double>(m_count)), m_max};
}
