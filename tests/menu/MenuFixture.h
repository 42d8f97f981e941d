#pragma once

#include "menu/MenuViewController.h"
#include "menu/SettingsViewController.h"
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

    // The settings screen, opened with the menu's first row.
    SettingsViewController *openSettingsFromMenu()
    {
        MenuViewController *menu = openMenu();
        if (!menu)
            return nullptr;
        menu->tableView->userDidSelect(0);
        auto *settings = qobject_cast<SettingsViewController *>(navigation->topViewController());
        if (settings)
            settings->loadViewIfNeeded();
        return settings;
    }
};
