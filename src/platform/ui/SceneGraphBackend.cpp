/*
 * Switches Qt Quick to its software renderer on the offscreen platform, or when no render node
 * exists and the user set neither variable.
 */
#include "SceneGraphBackend.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>

namespace {
// The render nodes the kernel makes for each graphics device.
bool hasGraphicsDevice()
{
    // Device nodes are not regular files; QDir::System makes the listing include them.
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

bool userChose()
{
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}
}

namespace SceneGraphBackend {

void choose()
{
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (offscreen || (!userChose() && !hasGraphicsDevice()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}
