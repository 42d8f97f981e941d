#pragma once

#include "menu/MenuViewController.h"
#include "routes/RouteArchiveFixture.h"
#include "platform/ui/UIButton.h"

// The launched app with its menu opened from the map screen's menu button, as a user opens it.
struct MenuFixture : RouteArchiveFixture
{
    MapViewController *map() const { return qobject_cast<MapViewController *>(navigation->viewControllers().value(0)); }

    MenuViewController *openMenu()
    {
        popToMap();
        map()->menuButton->touchUpInside();
        auto *menu = qobject_cast<MenuViewController *>(navigation->topViewController());
        if (menu)
            menu->loadViewIfNeeded();
        return menu;
    }
};
