#pragma once

#include "UIView.h"

class UIActivityIndicatorView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY changed)
    Q_PROPERTY(bool large READ isLarge NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    using UIView::UIView;
    QString kind() const override { return QStringLiteral("activity"); }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { assign(m_color, color); }
    bool isAnimating() const { return m_animating; }
    void startAnimating() { assign(m_animating, true); }
    void stopAnimating() { assign(m_animating, false); }
    bool isLarge() const { return m_large; }
    void setLarge(bool large) { assign(m_large, large); }
    // How much of the work is done, 0 to 1, drawn as a filling ring with its percentage in place
    // of the spinning spokes; below 0 (the default) while nobody knows.
    double progress() const { return m_progress; }
    void setProgress(double fraction) { assign(m_progress, fraction); }

private:
    QColor m_color = Qt::gray;
    bool m_animating = false;
    bool m_large = false;
    double m_progress = -1;
};
