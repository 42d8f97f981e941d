#include "SpeedProfileView.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>

SpeedProfileView::SpeedProfileView(QObject *parent)
    : UIView(parent),
      m_lineColor(Bundle::main().color(QStringLiteral("accentColor"))),
      m_averageColor(Bundle::main().color(QStringLiteral("recordColor"))),
      m_textColor(Bundle::main().color(QStringLiteral("secondaryTextColor")))
{
    setHidden(true);
}

void SpeedProfileView::show(const SpeedProfile &profile, double average, const QString &unit)
{
    // Only the chart's points are kept: a long route's profile has one point per fix.
    m_kilometres = profile.kilometres;
    m_maxSpeed = profile.maxSpeed;
    m_points = chartPoints(profile);
    m_banded = profile.points.size() > 2 * kChartStretches;
    m_average = average;
    m_unit = unit;
    emit changed();
    setHidden(profile.points.size() < 2);
}

// A long route has far more points than the chart has pixels across, and the scene reads the
// list once per element: each stretch of distance keeps its slowest and its fastest point, and
// the chart fills the band between them, made once: the fastest of each stretch from the start
// on, then the slowest of each back to the start. A line through both in turn would zigzag
// across the band, and painting that costs many times more than filling its outline.
QVariantList SpeedProfileView::chartPoints(const SpeedProfile &profile)
{
    const QList<QPointF> &all = profile.points;
    QVariantList list;
    if (all.size() <= 2 * kChartStretches) {
        for (const QPointF &point : all)
            list.append(point);
        return list;
    }
    const double stretch = std::max(profile.kilometres, 1e-9) / kChartStretches;
    QVariantList slowest;
    qsizetype first = 0;
    while (first < all.size()) {
        const int bucket = int(all[first].x() / stretch);
        qsizetype slow = first, fast = first, next = first;
        for (; next < all.size() && int(all[next].x() / stretch) == bucket; ++next) {
            if (all[next].y() < all[slow].y())
                slow = next;
            if (all[next].y() > all[fast].y())
                fast = next;
        }
        list.append(all[fast]);
        slowest.prepend(all[slow]);
        first = next;
    }
    return list + slowest;
}
