#pragma once

class QObject;
class UIViewController;

// What a view model reaches through its delegate to open another screen: the screen that owns
// it. Every screen answers it once, in BaseViewController, with the navigation's own show; a
// delegate that needs more adds to it (inheriting it virtually, so the one answer serves all).
class ViewControllerShowing
{
public:
    virtual ~ViewControllerShowing() = default;
    virtual void showViewController(UIViewController *controller, QObject *sender) = 0;
};
