/*
 * Creates the window at the size of the main screen's bounds.
 */
#include "AppRouter.h"

#include "platform/ui/UIScreen.h"

AppRouter::AppRouter() : m_window(std::make_unique<UIWindow>(UIScreen::mainScreen().bounds().size())) {}
