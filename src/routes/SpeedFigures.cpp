#include "SpeedFigures.h"

#include <algorithm>

SpeedFigures SpeedFigures::of(const QList<DrawLine> &points)
{
    Q_ASSERT(!points.isEmpty());
    SpeedFigures figures{points.first().Speed, 0, points.first().Speed};
    double sum = 0;
    for (const DrawLine &point : points) {
        figures.min = std::min(figures.min, point.Speed);
        figures.max = std::max(figures.max, point.Speed);
        sum += static_cast<double>(point.Speed);
    }
    figures.avg = static_cast<qint64>(sum / static_cast<double>(points.size()));
    return figures;
}
