#pragma once

#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>
#include <memory>

// Owns the application's window and nothing else; screens open each other directly.
class AppRouter
{
public:
    AppRouter();

    UIWindow *window() const { return m_window.get(); }
    // Kept for parity with the screens' router; nothing sets or reads it.
    QPointer<UIViewController> viewController;

private:
    std::unique_ptr<UIWindow> m_window;
};
