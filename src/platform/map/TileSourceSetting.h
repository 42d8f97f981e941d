#pragma once

#include "TileSource.h"

#include <optional>

class UserDefaults;

// The user's choice of tile service: `--tiles` for one run, else the template and credit kept in
// the defaults of the data directory, else OpenStreetMap's standard tiles. "none" draws the
// offline basemap alone.
namespace TileSourceSetting {

inline constexpr char kNone[] = "none";
// Defaults keys: the address template, and the credit shown on the map for it.
inline constexpr char kTemplateKey[] = "MapTilesURLTemplate";
inline constexpr char kAttributionKey[] = "MapTilesAttribution";

// Why `value` names no tile service: it must be "none" or an http or https address template
// holding {z}, {x} and {y}. Nothing when it is good.
std::optional<QString> problem(const QString &value);

// The standard layer for `option` (the text of --tiles, empty when it was not given) and the
// defaults. A credit kept for another template is not shown for this one: a service named only
// on the command line is credited by its host. A bad template in the defaults is refused with
// `warning` set, and OpenStreetMap's tiles are drawn.
TileLayer chosen(const QString &option, const UserDefaults &defaults, QString *warning);

}
