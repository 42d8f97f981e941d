#pragma once

#include <QString>
#include <QStringList>

// Whether the desktop draws file dialogs of its own for a Qt program, found from the same
// public facts Qt's platform theme is chosen by, since Qt does not say which theme it chose:
// the windowing system, QT_QPA_PLATFORMTHEME, a sandbox (whose desktop portal draws dialogs),
// XDG_CURRENT_DESKTOP, and which platform-theme plugins are installed. Without a theme that
// brings native dialogs, Qt Quick draws a stand-in dialog of its own, which does not suit a
// phone-sized window.
namespace SystemFileDialog {

struct Environment
{
    QString platformName;        // QGuiApplication::platformName()
    QString requestedTheme;      // QT_QPA_PLATFORMTHEME
    QString currentDesktop;      // XDG_CURRENT_DESKTOP
    bool sandboxed = false;      // inside Flatpak or Snap
    QStringList installedThemes; // the keys of the platform-theme plugins Qt can load
};

Environment current();
bool isOffered(const Environment &environment);

}
