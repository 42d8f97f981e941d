#pragma once

#include "SpeedProfile.h"
#include "platform/ui/UIView.h"

// The route detail's speed chart: speed over distance with the average as a line. The scene
// draws it from these properties; hidden until a profile of two or more points is shown.
class SpeedProfileView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QVariantList points READ points NOTIFY changed)
    Q_PROPERTY(bool banded READ banded NOTIFY changed)
    Q_PROPERTY(double kilometres READ kilometres NOTIFY changed)
    Q_PROPERTY(double maxSpeed READ maxSpeed NOTIFY changed)
    Q_PROPERTY(double average READ average NOTIFY changed)
    Q_PROPERTY(QString unit READ unit NOTIFY changed)
    Q_PROPERTY(QColor lineColor READ lineColor NOTIFY changed)
    Q_PROPERTY(QColor averageColor READ averageColor NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)

public:
    // Stretches of distance the chart's line is drawn in: more than its pixels across.
    static constexpr int kChartStretches = 400;

    explicit SpeedProfileView(QObject *parent = nullptr);

    // Shows `profile` in `unit` with `average` marked, or hides the chart when the profile has
    // fewer than two points.
    void show(const SpeedProfile &profile, double average, const QString &unit);

    // The chart's line; for a profile too dense to draw point by point, the outline of the band
    // between each stretch's slowest and fastest speed (`banded`), to be filled.
    QVariantList points() const { return m_points; }
    bool banded() const { return m_banded; }
    double kilometres() const { return m_kilometres; }
    double maxSpeed() const { return m_maxSpeed; }
    double average() const { return m_average; }
    QString unit() const { return m_unit; }
    QColor lineColor() const { return m_lineColor; }
    QColor averageColor() const { return m_averageColor; }
    QColor textColor() const { return m_textColor; }

private:
    static QVariantList chartPoints(const SpeedProfile &profile);

    double m_kilometres = 0;
    double m_maxSpeed = 0;
    QVariantList m_points;
    bool m_banded = false;
    double m_average = 0;
    QString m_unit;
    QColor m_lineColor;
    QColor m_averageColor;
    QColor m_textColor;
};
