/*
 * Keeps one shared selection that callers read and overwrite through the returned reference.
 */
#include "SelectedRoute.h"

std::optional<QVariantMap> &selectedRoute()
{
    static std::optional<QVariantMap> route;
    return route;
}
