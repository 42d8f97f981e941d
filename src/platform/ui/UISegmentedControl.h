#pragma once

#include "UIControl.h"

#include <QStringList>

class UISegmentedControl : public UIControl
{
    Q_OBJECT
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(int selectedSegmentIndex READ selectedSegmentIndex NOTIFY changed)
    Q_PROPERTY(QColor selectedSegmentTintColor READ selectedSegmentTintColor WRITE setSelectedSegmentTintColor NOTIFY changed)

public:
    static constexpr int NoSegment = -1;

    using UIControl::UIControl;
    QString kind() const override { return QStringLiteral("segmented"); }

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList &titles) { assign(m_titles, titles); }
    int selectedSegmentIndex() const { return m_selected; }
    // Setting the index in code sends no action, as on the platform.
    void setSelectedSegmentIndex(int index) { assign(m_selected, index); }
    QColor selectedSegmentTintColor() const { return m_tint; }
    void setSelectedSegmentTintColor(const QColor &color) { assign(m_tint, color); }

    // A user's tap on a segment: selects it and sends value-changed.
    Q_INVOKABLE void userSelect(int index)
    {
        setSelectedSegmentIndex(index);
        sendActions(Event::ValueChanged);
    }

private:
    QStringList m_titles;
    int m_selected = NoSegment;
    QColor m_tint = QColor(75, 109, 255);
};
