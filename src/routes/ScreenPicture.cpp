/*
 * Grabs the first exposed Quick window among the top-level ones; only when there is none does it
 * build a temporary renderer for the key window, shown before it is grabbed.
 */
#include "ScreenPicture.h"

#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowRenderer.h"

#include <QGuiApplication>
#include <QQuickWindow>

QImage screenPicture()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (quickWindow && quickWindow->isExposed())
            return quickWindow->grabWindow();
    }
    UIWindow *window = UIWindow::keyWindow();
    if (!window)
        return {};
    WindowRenderer renderer(window);
    renderer.show();
    return renderer.grab();
}
