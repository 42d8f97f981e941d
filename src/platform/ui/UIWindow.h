#pragma once

#include "UIViewController.h"

#include <QPointer>
#include <QSizeF>

// The app's window: draws its root controller, the navigation stack and the chain of
// presented controllers. Phone proportions by default; the renderer reports resizes.
class UIWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *rootViewController READ rootObject NOTIFY rootChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool keyAndVisible READ isKeyAndVisible NOTIFY rootChanged)

public:
    explicit UIWindow(const QSizeF &size, QObject *parent = nullptr);

    // The key window of the app, if one was made key.
    static UIWindow *keyWindow();

    UIViewController *rootViewController() const { return m_root; }
    QObject *rootObject() const { return m_root; }
    void setRootViewController(UIViewController *controller);
    void makeKeyAndVisible();
    bool isKeyAndVisible() const { return m_keyAndVisible; }

    // The controller at the top of the presented chain (what the user sees and touches).
    UIViewController *topMostController() const;

    QSizeF size() const { return m_size; }
    Q_INVOKABLE void rendererDidResize(double width, double height);

signals:
    void rootChanged();
    void sizeChanged();

private:
    QPointer<UIViewController> m_root;
    QSizeF m_size;
    bool m_keyAndVisible = false;
};
