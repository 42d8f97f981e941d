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

    static constexpr auto ResourceName = "CloudServices";

    // Reads the packaged resource; a missing or unreadable one is a packaging fault.
    static CloudConfiguration load(const QString &databaseOverride, const QString &storageOverride);
};

// One value of the build settings resource ("BuildSettings.plist"); a missing one stops.
QString buildSetting(const QString &key);
