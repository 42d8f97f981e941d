/*
 * Holds the one shared screen object, built on first use.
 */
#include "UIScreen.h"

UIScreen &UIScreen::mainScreen()
{
    static UIScreen screen;
    return screen;
}
