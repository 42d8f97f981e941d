#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora info`: version, data directory, backends and this installation's key, as JSON.
int runInfoCommand(const CommandLine &line, QTextStream &out);
