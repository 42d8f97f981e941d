#pragma once

#include "screenkit/RouteSummary.h"

#include <QString>

// The line a route list row shows under the route's title: when it started, how far and how
// long it went, in the unit the readout shows ("km/h" gives kilometres, "mph" miles) and the
// language of the string tables. Figures the summary cannot give are left out.
QString routeRowFigures(const RouteSummary &summary, const QString &speedUnit);
