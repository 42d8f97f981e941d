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
    m_profile = profile;
    m_points = chartPoints(profile);
    m_average = average;
    m_unit = unit;
    emit changed();
    setHidden(profile.points.size() < 2);
}

// A long route has far more points than the chart has pixels across, and the scene reads the
// list once per element: each stretch of distance keeps its slowest and fastest point, in their
// order, which draws the same line at the chart's size, and the list is made once.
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
    qsizetype first = 0;
    while (first < all.size()) {
        const int bucket = int(all[first].x() / stretch);
        qsizetype slowest = first, fastest = first, next = first;
        for (; next < all.size() && int(all[next].x() / stretch) == bucket; ++next) {
            if (all[next].y() < all[slowest].y())
                slowest = next;
            if (all[next].y() > all[fastest].y())
                fastest = next;
        }
        list.append(all[std::min(slowest, fastest)]);
        if (slowest != fastest)
            list.append(all[std::max(slowest, fastest)]);
        first = next;
    }
    return list;
}
