/*
 * Holds a label's text and how it is drawn, for the renderer to read as properties. Changes go
 * through the inherited assign(), and the properties share the one changed signal. The font is
 * stored whole, but its family, weight and size are read separately and worked out from the
 * resource name.
 */
#pragma once

#include "UIFont.h"
#include "UIView.h"

class UILabel : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(int textAlignment READ textAlignment WRITE setTextAlignment NOTIFY changed)
    Q_PROPERTY(int numberOfLines READ numberOfLines WRITE setNumberOfLines NOTIFY changed)

public:
    /* The values are fixed numbers because textAlignment is exposed as an int; renumbering them
       would change what a reader of the property sees. */
    enum Alignment { Left = 0, Center = 1, Right = 2 };

    using UIView::UIView;
    QString kind() const override { return QStringLiteral("label"); }

    QString text() const { return m_text; }
    void setText(const QString &text) { assign(m_text, text); }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { assign(m_textColor, color); }
    UIFont font() const { return m_font; }
    void setFont(const UIFont &font) { assign(m_font, font); }
    QString fontFamily() const { return m_font.family(); }
    int fontWeight() const { return m_font.weight(); }
    double fontSize() const { return m_font.pointSize; }
    int textAlignment() const { return m_alignment; }
    /* Takes any int without a range check, so callers should pass an Alignment value. */
    void setTextAlignment(int alignment) { assign(m_alignment, alignment); }
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines) { assign(m_numberOfLines, lines); }

private:
    QString m_text;
    QColor m_textColor = Qt::white;
    /* Has no name to find in the font table, so a new label reads as family Rubik, normal weight,
       17 points. */
    UIFont m_font;
    int m_alignment = Left;
    int m_numberOfLines = 1;
};
