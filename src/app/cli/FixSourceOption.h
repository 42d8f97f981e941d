#pragma once

#include "platform/location/sources/FixSourceFactory.h"

#include <QJsonObject>

struct CommandLine;

// When `auto` looks for the source it uses: before makeFixSource() returns, so that a replay
// chosen sets the clock before anything is recorded, or in the background while the window
// shows that it is searching.
enum class AutoChoice { BeforeReturning, InBackground };

// The fix source that --gps and --speedup name (`auto` when --gps is not given), made the same
// way for the window and for `drive`, so the two cannot drift apart. A replay sets the app's
// clock to its first fix, so recorded times are those of the drive.
FixSourceFactory::Result makeFixSource(const CommandLine &line, AutoChoice when = AutoChoice::BeforeReturning);

// The source `auto` picks on this machine now, and why: {"source": "gpsd", "reason": "..."}.
QJsonObject automaticFixSourceChoice();
