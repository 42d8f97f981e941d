/*
 * Builds the menu scene with its view model, then hands it the context its entries use.
 */
#include "MenuBuilder.h"

#include "MenuViewController.h"

MenuViewController *MenuBuilder::make(MenuContext context)
{
    auto *menu = buildScene<MenuViewController, MenuViewModel>(QStringLiteral("Menu"), QStringLiteral("MenuViewController"));
    menu->context = std::move(context);
    return menu;
}
