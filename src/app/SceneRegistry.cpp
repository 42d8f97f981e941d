/*
 * Registers one factory per scene under its storyboard name and scene identifier, which ties those
 * names to the controller classes. The work is done on the first call of registerScenes(), and
 * later calls return at once.
 */
#include "SceneRegistry.h"

#include "gallery/AddPhotoViewController.h"
#include "gallery/PhotoViewViewController.h"
#include "menu/MenuViewController.h"
#include "menu/SettingsViewController.h"
#include "onboarding/LocationPermissionViewController.h"
#include "onboarding/NotificationPermissionViewController.h"
#include "onboarding/SplashViewController.h"
#include "onboarding/WalkthroughPageViewController.h"
#include "onboarding/WalkthroughViewController.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"
#include "platform/ui/UIStoryboard.h"

namespace {
// The factory captures nothing and makes a new controller on each call, so a controller class must
// be constructible without arguments. It passes no parent, so ownership is left to whoever
// receives the pointer.
template<typename Controller>
void scene(const char *storyboard, const char *identifier)
{
    UIStoryboard::registerScene(QString::fromLatin1(storyboard), QString::fromLatin1(identifier),
                                [] { return new Controller; });
}
}

void registerScenes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    scene<SplashViewController>("Splash", "SplashViewController");
    scene<WalkthroughViewController>("Walkthrough", "walk");
    // The three pages share one controller class and differ only in their identifier.
    scene<WalkthroughPageViewController>("Walkthrough", "walk1");
    scene<WalkthroughPageViewController>("Walkthrough", "walk2");
    scene<WalkthroughPageViewController>("Walkthrough", "walk3");
    scene<NotificationPermissionViewController>("NotificationPermission", "NotificationPermissionViewController");
    scene<LocationPermissionViewController>("LocationPermission", "LocationPermissionViewController");
    scene<MapViewController>("Map", "MapViewController");
    scene<RouteListViewController>("RouteList", "RouteListViewController");
    scene<RouteDetailViewController>("RouteDetail", "RouteDetailViewController");
    scene<MenuViewController>("Menu", "MenuViewController");
    scene<SettingsViewController>("Settings", "SettingsViewController");
    scene<PhotoViewViewController>("PhotoView", "PhotoViewViewController");
    scene<AddPhotoViewController>("AddPhoto", "AddPhotoViewController");
}
