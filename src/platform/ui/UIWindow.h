#pragma once

#include "UIViewController.h"

#include <QPointer>
#include <QSizeF>
#include <deque>

// The app's window: draws its root controller, the navigation stack and the chain of
// presented controllers. Phone proportions by default; the renderer reports resizes.
class UIWindow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *rootViewController READ rootObject NOTIFY rootChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool keyAndVisible READ isKeyAndVisible NOTIFY rootChanged)
    Q_PROPERTY(QObject *platformPrompt READ platformPromptObject NOTIFY platformPromptChanged)

public:
    explicit UIWindow(const QSizeF &size, QObject *parent = nullptr);

    // The key window of the app, if one was made key.
    static UIWindow *keyWindow();

    UIViewController *rootViewController() const { return m_root; }
    QObject *rootObject() const { return m_root; }
    void setRootViewController(UIViewController *controller);
    void makeKeyAndVisible();
    bool isKeyAndVisible() const { return m_keyAndVisible; }

    // What the user sees and touches: the platform prompt when one shows, otherwise the
    // controller at the top of the app's presented chain.
    UIViewController *topMostController() const;

    // Platform prompts (permission questions, the store review) show over everything the app
    // presents, one at a time in the order asked. The app's own presentations go on beneath
    // them, so a prompt never refuses the app a dialog; those show once the prompt closes.
    void presentPlatformPrompt(UIViewController *prompt);
    UIViewController *platformPrompt() const { return m_promptHost->presentedViewController(); }
    QObject *platformPromptObject() const { return platformPrompt(); }

    QSizeF size() const { return m_size; }
    Q_INVOKABLE void rendererDidResize(double width, double height);

    // A key the renderer's controls left unused (Qt key code and modifiers), for the controller
    // in front: the platform prompt when one shows, else the end of the app's chain. True
    // when it was used.
    Q_INVOKABLE bool rendererDidPressKey(int key, int modifiers);
    bool pressKey(UIKeyInput key);

signals:
    void rootChanged();
    void sizeChanged();
    void platformPromptChanged();

private:
    QPointer<UIViewController> m_root;
    QSizeF m_size;
    bool m_keyAndVisible = false;
    // Presents the platform prompts; never drawn itself.
    UIViewController *m_promptHost;
    std::deque<QPointer<UIViewController>> m_waitingPrompts;
};
