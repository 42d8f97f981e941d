#pragma once

#include <QString>

// The names the app keeps its state under: user-defaults keys and database path components.
// Installs in use wrote their data under these names, so they stay as they are.
namespace DefaultsKeys {
// "km/h" or "mph", the readout's unit.
inline const QString SpeedUnit = QStringLiteral("speedtextValue");
// "mapScreen" or "speedScreen", the map screen's display mode.
inline const QString DisplayMode = QStringLiteral("mainType");
// The route key of the recording that runs; absent when none runs.
inline const QString RecordingRoute = QStringLiteral("recordName");
// How many times the map screen was opened, for the review prompt.
inline const QString LaunchCount = QStringLiteral("noOfLaunches");
// This installation's node key in the database.
inline const QString Install = QStringLiteral("childByAutoId");
// The install key under which every route had its summary stored when the route list last
// checked; over a hosted database the list then reads the summaries alone (see RouteListViewController).
inline const QString RoutesSummarised = QStringLiteral("routesSummarisedFor");
// Route keys, one a line, whose summaries wait to be rebuilt from the server's copy of the route
// (a recording resumed over a hosted database; see RouteSummaryUpkeep).
inline const QString SummariesToRebuild = QStringLiteral("summariesToRebuild");
// Set once the walkthrough was closed; later starts go from the splash straight to the map.
inline const QString WalkthroughClosed = QStringLiteral("helpScreen1");
}

namespace DatabaseNames {
// Below the install's node: one child per recorded route, keyed by its route key.
inline const QString RouteList = QStringLiteral("RecordList");
// Below the install's node: one RouteSummary per route, under the same route key as its points.
inline const QString RouteSummaries = QStringLiteral("RouteSummaries");
// At the root: the shared photo gallery, one child per submitted photo.
inline const QString Gallery = QStringLiteral("Live");
}
