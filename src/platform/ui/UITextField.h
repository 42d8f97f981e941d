#pragma once

#include "UIControl.h"

// A one-line text input. Every text field of the app refuses every edit-menu action (cut, copy,
// paste, select), so the menu never shows and nothing can be pasted in.
class UITextField : public UIControl
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)

public:
    using UIControl::UIControl;
    QString kind() const override { return QStringLiteral("textField"); }

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder) { assign(m_placeholder, placeholder); }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { assign(m_textColor, color); }

    // The platform asks before offering an edit action ("cut:", "copy:", "paste:", "select:"...).
    Q_INVOKABLE bool canPerformAction(const QString &action) const;

private:
    QString m_text;
    QString m_placeholder;
    QColor m_textColor = Qt::black;
};
