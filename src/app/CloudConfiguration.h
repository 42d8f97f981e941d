#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The cloud services the build names in its configuration resource, with the command line's
// overrides applied.
struct CloudConfiguration
{
    QString databaseUrl;
    QString storageUrl;
    // The database of the photo screens: the build setting "PhotoDatabaseURL", unless the command
    // line names a database, which then holds the photos too (the gallery shares them through the
    // database the app is pointed at).
    QString photoDatabaseUrl;
    // The authentication service the installation signs in with on a hosted database: "none",
    // "hosted" or an emulator's address (AuthServiceAddress), and the project's API key.
    QString authUrl;
    QString apiKey;

    static constexpr auto kNoSignIn = "none";

    static constexpr auto ResourceName = "CloudServices";

    // Reads the packaged resource; a missing or unreadable one is a packaging fault.
    static CloudConfiguration load(const QString &databaseOverride, const QString &storageOverride,
                                   const QString &authOverride);
    // Whether this installation signs in: on a hosted database, with a sign-in service named.
    bool signsIn() const;
    // Makes this the configuration that photoDatabaseURL() answers with (the launch does).
    void makeCurrent() const;
};

// The photo screens' database address as the launch configured it; the build setting before.
QString photoDatabaseURL();

// One value of the build settings resource ("BuildSettings.plist"); a missing one stops.
QString buildSetting(const QString &key);
