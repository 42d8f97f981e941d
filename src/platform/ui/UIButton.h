/*
 * Holds what a button shows, while taps and the enabled state come from UIControl. The font is set
 * as one UIFont but read as family, size and weight, because UIFont is a plain struct whose fields
 * QML cannot read.
 */
#pragma once

#include "UIControl.h"
#include "UIFont.h"

// A button with an image asset and/or a title (normal state).
class UIButton : public UIControl
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY changed)

public:
    using UIControl::UIControl;
    QString kind() const override { return QStringLiteral("button"); }

    QString imageName() const { return m_imageName; }
    void setImage(const QString &imageName) { assign(m_imageName, imageName); }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { assign(m_title, title); }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { assign(m_titleColor, color); }
    // Replaces name and size together, so the three font properties are not set one by one.
    void setFont(const UIFont &font) { assign(m_font, font); }
    QString fontFamily() const { return m_font.family(); }
    double fontSize() const { return m_font.pointSize; }
    // Looked up from the resource name at each call: "Rubik-Medium" gives QFont::Medium.
    int fontWeight() const { return m_font.weight(); }

private:
    QString m_imageName;
    QString m_title;
    QColor m_titleColor = Qt::white;
    // Reads as family Rubik, medium weight, 17 points until setFont is called.
    UIFont m_font = UIFont::named(QStringLiteral("Rubik-Medium"), 17);
};
