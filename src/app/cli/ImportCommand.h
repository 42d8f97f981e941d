#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora import FILE.gpx [--name NAME]`: stores the file's track as a route of the archive,
// named NAME, else the track's name, else the file's; in the unit the app shows now, and prints
// {"route": KEY, "records": N}. The file is read and stored a batch of records at a time
// (RouteBatchWriter), so a long track takes no more memory than a short one. A file that cannot
// be read, is not GPX (also when found broken part way) or has no timed points, a name a route
// key cannot hold, a route that is already in the archive and a write the database refuses give
// a one-line error, and no part of the route stays stored.
int runImportCommand(const CommandLine &line, QTextStream &out, QTextStream &err);
