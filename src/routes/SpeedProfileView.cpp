#include "SpeedProfileView.h"

#include "platform/foundation/Bundle.h"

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
    m_average = average;
    m_unit = unit;
    emit changed();
    setHidden(profile.points.size() < 2);
}

QVariantList SpeedProfileView::points() const
{
    QVariantList list;
    list.reserve(m_profile.points.size());
    for (const QPointF &point : m_profile.points)
        list.append(point);
    return list;
}
