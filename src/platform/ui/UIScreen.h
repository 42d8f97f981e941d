#pragma once

#include <QRectF>

// The device screen: bounds in points (a phone's 390 x 844 until the window says otherwise).
class UIScreen
{
public:
    static UIScreen &mainScreen();

    QRectF bounds() const { return m_bounds; }
    void setBounds(const QRectF &bounds) { m_bounds = bounds; }
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

private:
    QRectF m_bounds{0, 0, 390, 844};
    double m_scale = 2;
};
