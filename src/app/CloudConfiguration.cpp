/*
 * Gathers the backend addresses and the API key from packaged property lists, with non-empty
 * overrides taking precedence. The result is a plain value until makeCurrent() publishes its photo
 * database address, which photoDatabaseURL() then returns to code that holds no configuration. A
 * missing resource or build setting is treated as a packaging fault, not as an error for the
 * caller to handle.
 */
#include "CloudConfiguration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PackagingFault.h"
#include "platform/foundation/PropertyList.h"

namespace {
QVariantMap readResource(const QString &name)
{
    const QString path = Bundle::main().pathForResource(name, QStringLiteral("plist"));
    auto values = path.isEmpty() ? std::nullopt : readPropertyList(path);
    // Relies on stop() not returning, since the value is dereferenced right after.
    if (!values)
        PackagingFault::stop(QStringLiteral("configuration resource \"%1.plist\" is missing or unreadable").arg(name));
    return *values;
}

// Unset differs from empty: once an empty address is published, it is returned as it is, without
// the fallback.
std::optional<QString> &currentPhotoDatabaseUrl()
{
    static std::optional<QString> url;
    return url;
}
}

CloudConfiguration CloudConfiguration::load(const QString &databaseOverride, const QString &storageOverride,
                                            const QString &authOverride)
{
    const QVariantMap options = readResource(QString::fromLatin1(ResourceName));
    CloudConfiguration configuration;
    configuration.databaseUrl = databaseOverride.isEmpty() ? options.value(QStringLiteral("DATABASE_URL")).toString()
                                                           : databaseOverride;
    configuration.storageUrl = storageOverride.isEmpty() ? options.value(QStringLiteral("STORAGE_BUCKET")).toString()
                                                         : storageOverride;
    configuration.authUrl = authOverride.isEmpty() ? options.value(QStringLiteral("AUTH_URL")).toString() : authOverride;
    configuration.apiKey = options.value(QStringLiteral("API_KEY")).toString();
    // Follows the database override, not one of its own: with override X, both databaseUrl and
    // photoDatabaseUrl are X.
    configuration.photoDatabaseUrl = databaseOverride.isEmpty() ? buildSetting(QStringLiteral("PhotoDatabaseURL"))
                                                                : databaseOverride;
    return configuration;
}

bool CloudConfiguration::signsIn() const
{
    return databaseUrl != QLatin1String("embedded") && !authUrl.isEmpty() && authUrl != QLatin1String(kNoSignIn);
}

void CloudConfiguration::makeCurrent() const
{
    currentPhotoDatabaseUrl() = photoDatabaseUrl;
}

QString photoDatabaseURL()
{
    // The fallback is evaluated even when an address is published, so the build setting must exist
    // in either case.
    return currentPhotoDatabaseUrl().value_or(buildSetting(QStringLiteral("PhotoDatabaseURL")));
}

QString buildSetting(const QString &key)
{
    // Read once, on the first call; later calls only look keys up.
    static const QVariantMap settings = readResource(QStringLiteral("BuildSettings"));
    if (!settings.contains(key))
        PackagingFault::stop(QStringLiteral("build setting \"%1\" is missing").arg(key));
    return settings.value(key).toString();
}
