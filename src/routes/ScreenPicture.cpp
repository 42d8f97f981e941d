#include "ScreenPicture.h"

#include <QGuiApplication>
#include <QQuickWindow>

QImage screenPicture()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (quickWindow && quickWindow->isExposed())
            return quickWindow->grabWindow();
    }
    return {};
}
