#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <functional>
#include <optional>

class UIGestureRecognizer;

// A view of the UI kit: exactly the state that screens set and read. Views are drawn by the
// QML renderers, which feed their frames back; nothing here draws.
// Every property change emits `changed`, which is all a renderer needs to redraw.
class UIView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden NOTIFY changed)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY changed)
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame NOTIFY changed)
    Q_PROPERTY(bool clipsToBounds READ clipsToBounds WRITE setClipsToBounds NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(bool masksToBounds READ masksToBounds WRITE setMasksToBounds NOTIFY changed)
    Q_PROPERTY(QColor layerBackgroundColor READ layerBackgroundColor WRITE setLayerBackgroundColor NOTIFY changed)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY changed)
    Q_PROPERTY(QSizeF shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY changed)
    Q_PROPERTY(bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled NOTIFY changed)
    Q_PROPERTY(QVariantList subviews READ subviewList NOTIFY subviewsChanged)
    Q_PROPERTY(QVariantList subviewsBehindScene READ subviewsBehindScene NOTIFY subviewsChanged)
    Q_PROPERTY(QVariantList subviewsOverScene READ subviewsOverScene NOTIFY subviewsChanged)
    Q_PROPERTY(bool tappable READ isTappable NOTIFY changed)
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel WRITE setAccessibilityLabel NOTIFY changed)

public:
    explicit UIView(QObject *parent = nullptr);
    ~UIView() override;

    // Name of the generic renderer that draws this view ("view", "label", ...).
    virtual QString kind() const { return QStringLiteral("view"); }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { assign(m_backgroundColor, color); }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { assign(m_hidden, hidden); }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { assign(m_alpha, alpha); }
    QRectF frame() const { return m_frame; }
    // Pinned subviews follow the new bounds.
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(), m_frame.size()); }
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { assign(m_clipsToBounds, clips); }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { assign(m_cornerRadius, radius); }
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks) { assign(m_masksToBounds, masks); }
    QColor layerBackgroundColor() const { return m_layerBackgroundColor; }
    void setLayerBackgroundColor(const QColor &color) { assign(m_layerBackgroundColor, color); }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color) { assign(m_shadowColor, color); }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity) { assign(m_shadowOpacity, opacity); }
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QSizeF &offset) { assign(m_shadowOffset, offset); }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { assign(m_shadowRadius, radius); }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { assign(m_userInteractionEnabled, enabled); }
    // What a screen reader says for the view; the renderers fall back on its title or text.
    // Views that show only an image need one.
    QString accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(const QString &label) { assign(m_accessibilityLabel, label); }

    // Subviews added in code, drawn on top of what the scene lays out, in the order added.
    void addSubview(UIView *view);
    // Inserts at `index` of the subviews. The views a screen's scene lays out stand after the
    // subviews inserted this way at the front (index 0 goes behind all of them) and before those
    // added with addSubview.
    void insertSubview(UIView *view, int index);
    void removeFromSuperview();
    UIView *superview() const { return m_superview; }
    const QList<UIView *> &subviews() const { return m_subviews; }
    // Pins the view's edges to its superview's, `insets` inside them, now and whenever the
    // superview's size changes (what edge constraints to the superview do on a phone).
    void pinEdgesToSuperview(const QMarginsF &insets = {});
    QVariantList subviewList() const;
    QVariantList subviewsBehindScene() const;
    QVariantList subviewsOverScene() const;

    void addGestureRecognizer(UIGestureRecognizer *recognizer);
    const QList<UIGestureRecognizer *> &gestureRecognizers() const { return m_gestureRecognizers; }
    bool isTappable() const { return !m_gestureRecognizers.isEmpty(); }

    // Ends editing in this view and below it, so that any keyboard closes.
    void endEditing();

    // Renderer events.
    Q_INVOKABLE void rendererDidLayout(double x, double y, double width, double height);
    Q_INVOKABLE void rendererDidTap();

    // Runs `animations` (which set the target values; renderers animate towards them) and calls
    // `completion` once the duration has passed.
    static void animate(double seconds, const std::function<void()> &animations,
                        std::function<void(bool finished)> completion = {});

signals:
    void changed();
    void subviewsChanged();
    void editingEnded();

protected:
    template<typename T>
    void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

private:
    void attach(UIView *view, int index);

    QColor m_backgroundColor = Qt::transparent;
    bool m_hidden = false;
    double m_alpha = 1.0;
    QRectF m_frame;
    bool m_clipsToBounds = false;
    double m_cornerRadius = 0;
    bool m_masksToBounds = false;
    QColor m_layerBackgroundColor = Qt::transparent;
    QColor m_shadowColor = Qt::black;
    double m_shadowOpacity = 0;
    QSizeF m_shadowOffset = {0, -3};
    double m_shadowRadius = 3;
    bool m_userInteractionEnabled = true;
    QString m_accessibilityLabel;
    UIView *m_superview = nullptr;
    std::optional<QMarginsF> m_pinnedInsets;
    QList<UIView *> m_subviews;
    // How many of the first subviews stand behind the scene's views.
    int m_behindScene = 0;
    QList<UIGestureRecognizer *> m_gestureRecognizers;
};
