#pragma once

#include "screenkit/SceneBuilder.h"
#include "screenkit/ViewControllerShowing.h"

#include <QUrl>

class QObject;
class UIViewController;

// What the menu's view model reaches through its delegate: the menu screen, from which it
// shows and presents.
class MenuViewModelDelegate : public virtual ViewControllerShowing
{
public:
    virtual void presentAnimated(UIViewController *controller) = 0;
};

struct MenuViewModelProtocol : ViewModelProtocol<MenuViewModelDelegate>
{
    // The maker's store page in the in-app browser, over the delegate; nothing without one.
    virtual void openOtherApplications(const QUrl &developerPage) = 0;
};

class MenuViewModel : public MenuViewModelProtocol
{
public:
    void openOtherApplications(const QUrl &developerPage) override;
};
