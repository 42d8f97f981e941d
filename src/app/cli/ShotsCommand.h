#pragma once

#include <QTextStream>

struct CommandLine;

// `tachora shots --out DIR`: renders every screen and platform dialog offscreen to PNG files.
int runShotsCommand(const CommandLine &line, QTextStream &out, QTextStream &err);
