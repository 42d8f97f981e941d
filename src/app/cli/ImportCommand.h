#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora import FILE.gpx [--name NAME]`: stores the file's track as a route of the archive,
// named NAME, else the track's name, else the file's; in the unit the app shows now, and prints {"route": KEY, "records": N}. A file that cannot
// be read, is not GPX or has no timed points, a name a route key cannot hold, and a route that
// is already in the archive give a one-line error, and nothing is stored.
int runImportCommand(const CommandLine &line, QTextStream &out, QTextStream &err);
