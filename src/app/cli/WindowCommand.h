#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora` without a command: the app in a window, its map screen fed by the fix source that
// --gps and --speedup name (`auto` by default). When a replay ends the screen keeps its last
// figures and position, as a phone keeps its last fix.
//
// With the logging category "tachora.readout" enabled (QT_LOGGING_RULES="tachora.readout=true")
// it logs what the map screen shows after each fix and each change of the source's status, one
// JSON object as `drive` prints it.
int runWindowCommand(const CommandLine &line, QTextStream &err);
