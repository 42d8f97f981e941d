/*
 * Declares the factory that makes a menu screen from its context.
 */
#pragma once

#include "MenuContext.h"

class MenuViewController;

struct MenuBuilder
{
    static MenuViewController *make(MenuContext context);
};
