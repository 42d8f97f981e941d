#include "SystemFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QRegularExpression>

namespace {
// The themes whose plugins bring the desktop's own file dialog.
const QStringList ThemesWithDialogs{QStringLiteral("gtk3"), QStringLiteral("kde"), QStringLiteral("xdgdesktopportal"),
                                    QStringLiteral("flatpak"), QStringLiteral("snap")};
// Themes Qt carries within itself, none of them with dialogs: when one of these is the theme
// chosen, the search ends there.
const QStringList BuiltInThemes{QStringLiteral("kde"), QStringLiteral("gnome"), QStringLiteral("generic")};
// The desktops whose theme is GTK's.
const QStringList GtkDesktops{QStringLiteral("GNOME"), QStringLiteral("X-CINNAMON"), QStringLiteral("UNITY"),
                              QStringLiteral("MATE"), QStringLiteral("XFCE"), QStringLiteral("LXDE")};

QStringList themesOfDesktop(const QString &desktops)
{
    QStringList themes;
    for (const QString &desktop : desktops.split(u':', Qt::SkipEmptyParts)) {
        if (desktop.toUpper() == QLatin1String("KDE"))
            themes << QStringLiteral("kde");
        else if (GtkDesktops.contains(desktop.toUpper()))
            themes << QStringLiteral("gtk3") << QStringLiteral("gnome");
        else
            themes << desktop.toLower().remove(QRegularExpression(QStringLiteral("^x-")));
    }
    return themes;
}

// The themes Qt tries, in its order.
QStringList themesTried(const SystemFileDialog::Environment &environment)
{
    QStringList themes = environment.requestedTheme.split(u':', Qt::SkipEmptyParts);
    if (environment.sandboxed)
        themes << QStringLiteral("xdgdesktopportal");
    return themes << themesOfDesktop(environment.currentDesktop) << QStringLiteral("generic");
}

QStringList installedThemeKeys()
{
    QStringList keys;
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir themes(folder + QStringLiteral("/platformthemes"));
        for (const QString &file : themes.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(themes.filePath(file)).metaData().value(QStringLiteral("MetaData")).toObject();
            for (const QJsonValue &key : metaData.value(QStringLiteral("Keys")).toArray())
                keys << key.toString().toLower();
        }
    }
    return keys;
}
}

SystemFileDialog::Environment SystemFileDialog::current()
{
    return {QGuiApplication::platformName(),
            qEnvironmentVariable("QT_QPA_PLATFORMTHEME"),
            qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
            QFile::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"),
            installedThemeKeys()};
}

bool SystemFileDialog::isOffered(const Environment &environment)
{
    // Offscreen, on a bare frame buffer or a remote screen there is no desktop to draw one.
    if (environment.platformName != QLatin1String("xcb") && environment.platformName != QLatin1String("wayland"))
        return false;
    for (const QString &theme : themesTried(environment)) {
        const QString name = theme.toLower();
        if (environment.installedThemes.contains(name))
            return ThemesWithDialogs.contains(name);
        if (BuiltInThemes.contains(name))
            return false;
    }
    return false;
}
