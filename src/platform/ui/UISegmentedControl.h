#pragma once

#include "UIControl.h"

#include <QStringList>

class UISegmentedControl : public UIControl
{
    Q_OBJECT
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(int selectedSegmentIndex READ selectedSegmentIndex NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY changed)
    Q_PROPERTY(QColor selectedTitleColor READ selectedTitleColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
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

    // The titles' text colour in the normal and in the selected state.
    QColor titleColor() const { return m_titleColor; }
    QColor selectedTitleColor() const { return m_selectedTitleColor; }
    void setTitleColor(const QColor &color, bool selected) { assign(selected ? m_selectedTitleColor : m_titleColor, color); }

    // The one-point border around the control; none while transparent.
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color) { assign(m_borderColor, color); }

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
    QColor m_titleColor = Qt::white;
    QColor m_borderColor = Qt::transparent;
    QColor m_selectedTitleColor = Qt::white;
};
