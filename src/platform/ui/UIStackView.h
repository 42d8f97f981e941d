#pragma once

#include "UIView.h"

// A stack of the views the scene puts in it; screens change only its axis.
class UIStackView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(int axis READ axis WRITE setAxis NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)

public:
    enum Axis { Horizontal = 0, Vertical = 1 };

    using UIView::UIView;
    QString kind() const override { return QStringLiteral("stack"); }

    int axis() const { return m_axis; }
    void setAxis(int axis) { assign(m_axis, axis); }
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing) { assign(m_spacing, spacing); }
    // Lays the view out at once (renderers lay out on every change anyway).
    void layoutIfNeeded() { emit changed(); }

private:
    int m_axis = Vertical;
    double m_spacing = 0;
};
