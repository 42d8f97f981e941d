#pragma once

#include "platform/ui/UIWindow.h"

#include <memory>

// Owns the application's window and nothing else; screens open each other directly.
class AppRouter
{
public:
    AppRouter();

    UIWindow *window() const { return m_window.get(); }

private:
    std::unique_ptr<UIWindow> m_window;
};
