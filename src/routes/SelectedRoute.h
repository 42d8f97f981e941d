#pragma once

#include <QVariantMap>
#include <optional>

// The subtree of the route last chosen in the route list; the route detail reads it when it
// loads. Null until a route is chosen, and null when the chosen route is not a dictionary.
std::optional<QVariantMap> &selectedRoute();
