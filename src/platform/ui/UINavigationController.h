/*
 * Declares a stack of screens under a shared bar, and the look of that bar. The renderer reads the
 * stack, the bar's visibility and the direction of the last change as properties, and sends its
 * back gesture to userDidPop. Each navigation controller has an appearance object of its own,
 * which starts from the colours and title font of standard().
 */
#pragma once

#include "UIFont.h"
#include "UIViewController.h"

#include <QList>

// The look of navigation bars: background, title colour and title font, the tint of the bar's
// buttons and whether content may show through the bar (an opaque background never does).
class UINavigationBarAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor NOTIFY changed)
    Q_PROPERTY(QColor titleColor MEMBER titleColor NOTIFY changed)
    Q_PROPERTY(QString titleFontFamily READ titleFontFamily NOTIFY changed)
    Q_PROPERTY(int titleFontWeight READ titleFontWeight NOTIFY changed)
    Q_PROPERTY(double titleFontSize READ titleFontSize NOTIFY changed)
    Q_PROPERTY(QColor tintColor MEMBER tintColor NOTIFY changed)
    Q_PROPERTY(bool translucent MEMBER translucent NOTIFY changed)
    Q_PROPERTY(bool opaqueBackground MEMBER opaqueBackground NOTIFY changed)

public:
    using QObject::QObject;
    // The appearance every navigation bar of the app uses unless its own is set.
    static UINavigationBarAppearance &standard();

    // Assigns all three before the one signal, so listeners never see a half-changed look.
    void set(const QColor &background, const QColor &title, const UIFont &font)
    {
        backgroundColor = background;
        titleColor = title;
        titleFont = font;
        emit changed();
    }
    void setBar(const QColor &tint, bool isTranslucent, bool isOpaque)
    {
        tintColor = tint;
        translucent = isTranslucent;
        opaqueBackground = isOpaque;
        emit changed();
    }
    QString titleFontFamily() const { return titleFont.family(); }
    int titleFontWeight() const { return titleFont.weight(); }
    double titleFontSize() const { return titleFont.pointSize; }

    // These members are public, but a direct C++ assignment emits nothing; use set() or setBar()
    // so that bars on screen follow.
    QColor backgroundColor = QColor(29, 25, 55);
    QColor titleColor = Qt::white;
    UIFont titleFont = UIFont::named(QStringLiteral("Rubik-Regular"), 20);
    QColor tintColor = Qt::white;
    bool translucent = true;
    bool opaqueBackground = true;

signals:
    void changed();
};

// Screens on the stack are its QObject children and are deleted with it. A popped screen is
// deleted shortly after the pop.
class UINavigationController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject *> viewControllers READ viewControllerObjects NOTIFY stackChanged)
    Q_PROPERTY(bool navigationBarHidden READ isNavigationBarHidden NOTIFY stackChanged)
    Q_PROPERTY(QObject *appearance READ appearance CONSTANT)
    Q_PROPERTY(bool lastChangeWasPush READ lastChangeWasPush NOTIFY stackChanged)

public:
    explicit UINavigationController(UIViewController *root, QObject *parent = nullptr);
    QString controllerKind() const override { return QStringLiteral("navigation"); }

    const QList<UIViewController *> &viewControllers() const { return m_stack; }
    QList<QObject *> viewControllerObjects() const;
    // Null only for an empty stack, which happens when the controller is built with a null root
    // and nothing has been pushed.
    UIViewController *topViewController() const { return m_stack.isEmpty() ? nullptr : m_stack.last(); }

    void pushViewController(UIViewController *controller, bool animated);
    // Returns null and changes nothing when fewer than two screens are left.
    UIViewController *popViewControllerAnimated(bool animated);

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);
    UINavigationBarAppearance *appearance() const { return m_appearance; }
    bool lastChangeWasPush() const { return m_lastChangeWasPush; }

    void showViewController(UIViewController *controller, QObject *sender) override;
    void beginAppearance(bool animated) override;
    void transitionToSize(const QSizeF &size) override;
    // The top screen takes the key first; Escape or Alt+Left left to the stack pops it.
    bool deliverKey(UIKeyInput key) override;

    // The renderer's back gesture or bar button.
    Q_INVOKABLE void userDidPop() { popViewControllerAnimated(true); }

signals:
    // Also emitted when the bar is hidden or shown, so it does not prove that the list of screens
    // differs.
    void stackChanged();

private:
    // Bottom screen first, visible screen last.
    QList<UIViewController *> m_stack;
    bool m_barHidden = false;
    // Starts true, so the root counts as pushed. Hiding the bar leaves it as it was.
    bool m_lastChangeWasPush = true;
    // Created in the constructor as a child and not replaced by the methods here, which fits the
    // CONSTANT property; its contents may still change.
    UINavigationBarAppearance *m_appearance;
};
