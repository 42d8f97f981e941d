#pragma once

#include "platform/ui/UIViewController.h"

#include <QPointer>
#include <QTimer>

// Screens that go back to the previous screen with a button.
class nextViewDelegate
{
public:
    virtual ~nextViewDelegate() = default;
};

// The base class of the app's screens: the navigation bar's back button and going back.
class BaseViewController : public UIViewController
{
    Q_OBJECT
public:
    enum class NavigationButtonKind { Back };

    using UIViewController::UIViewController;

    // Installs the bar's left button: the image drawn as stored, whose action is goBack.
    // The title is not used for the back kind.
    void setupNavigationBar(const QString &imageName, NavigationButtonKind kind, const QString &title);
    // Pops this screen, animated; nothing happens outside a navigation controller.
    void goBack();
    void nextView() {}
    void updateTimer() {}

    // Fields kept for screens that count time; nothing in the app uses them yet.
    nextViewDelegate *delegate = nullptr;
    int totalTime = 0;
    QString totalTimeValue;
    QPointer<QTimer> timerBase;
};
