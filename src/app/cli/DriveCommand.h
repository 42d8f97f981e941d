#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora drive`: feeds a fix source to the map screen as the user would see it, printing one
// JSON line per fix with what the screen shows.
int runDriveCommand(const CommandLine &line, QTextStream &out, QTextStream &err);
