/*
 * Picks a tile layer from an option or, failing that, from the stored defaults, and falls back to
 * OpenStreetMap. chosen() makes the choice, problem() checks an address and layerFor() adds the
 * credit to show.
 */
#include "TileSourceSetting.h"

#include "platform/foundation/UserDefaults.h"

#include <QUrl>

namespace TileSourceSetting {
namespace {
TileLayer layerFor(const QString &urlTemplate, const QString &keptTemplate, const QString &keptAttribution)
{
    if (urlTemplate == QLatin1String(kNone))
        return {};
    const TileLayer openStreetMap = TileSource::openStreetMapLayer();
    if (urlTemplate == openStreetMap.urlTemplate)
        return openStreetMap;
    // The stored credit belongs to the stored template alone; another address gets a credit naming
    // its host.
    if (urlTemplate == keptTemplate && !keptAttribution.isEmpty())
        return {urlTemplate, keptAttribution};
    // Braces are not valid in a host name, so {s} is filled in on a copy before QUrl parses it.
    const QString host = QUrl(QString(urlTemplate).replace(QLatin1String("{s}"), QLatin1String("a"))).host();
    return {urlTemplate, QStringLiteral("Map tiles: %1").arg(host)};
}
}

// Returns the rest of a sentence whose start the caller writes, as chosen() does. An empty address
// already fails on {z}.
std::optional<QString> problem(const QString &value)
{
    if (value == QLatin1String(kNone))
        return std::nullopt;
    for (const char *placeholder : {"{z}", "{x}", "{y}"}) {
        if (!value.contains(QLatin1String(placeholder)))
            return QStringLiteral("lacks %1 (an address like https://tile.example.org/{z}/{x}/{y}.png, or none)")
                .arg(QLatin1String(placeholder));
    }
    const QUrl sample(QString(value).replace(QLatin1String("{s}"), QLatin1String("a")));
    if (!sample.isValid() || sample.host().isEmpty()
        || (sample.scheme() != QLatin1String("http") && sample.scheme() != QLatin1String("https")))
        return QStringLiteral("is not an http or https address");
    return std::nullopt;
}

TileLayer chosen(const QString &option, const UserDefaults &defaults, QString *warning)
{
    // The stored values are read even when an option is given, since an option equal to the stored
    // template takes over its credit.
    const QString keptTemplate = defaults.string(QLatin1String(kTemplateKey)).value_or(QString());
    const QString keptAttribution = defaults.string(QLatin1String(kAttributionKey)).value_or(QString());
    if (!option.isEmpty())
        return layerFor(option, keptTemplate, keptAttribution);
    if (keptTemplate.isEmpty())
        return TileSource::openStreetMapLayer();
    // `warning` is written only here, and must not be null when the stored address is bad.
    if (const std::optional<QString> bad = problem(keptTemplate)) {
        *warning = QStringLiteral("the tile address in the defaults (%1) %2; drawing OpenStreetMap's tiles")
                       .arg(QLatin1String(kTemplateKey), *bad);
        return TileSource::openStreetMapLayer();
    }
    return layerFor(keptTemplate, keptTemplate, keptAttribution);
}

}
