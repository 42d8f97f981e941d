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

    static constexpr auto ResourceName = "CloudServices";

    // Reads the packaged resource; a missing or unreadable one is a packaging fault.
    static CloudConfiguration load(const QString &databaseOverride, const QString &storageOverride);
    // Makes this the configuration that photoDatabaseURL() answers with (the launch does).
    void makeCurrent() const;
};

// The photo screens' database address as the launch configured it; the build setting before.
QString photoDatabaseURL();

// One value of the build settings resource ("BuildSettings.plist"); a missing one stops.
QString buildSetting(const QString &key);
