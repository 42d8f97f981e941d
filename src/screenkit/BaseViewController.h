#pragma once

#include "ViewControllerShowing.h"
#include "platform/ui/UIViewController.h"

// The base class of the app's screens: the navigation bar's back button and going back.
class BaseViewController : public UIViewController, public virtual ViewControllerShowing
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
    // Shows through the navigation, as UIViewController does; the answer to every view model.
    void showViewController(UIViewController *controller, QObject *sender) override;
};
