#pragma once

#include "platform/location/sources/FixSourceFactory.h"

struct CommandLine;

// The fix source that --gps and --speedup name (the demo drive when --gps is not given), made
// the same way for the window and for `drive`, so the two cannot drift apart. A replay sets the
// app's clock to its first fix, so recorded times are those of the drive.
FixSourceFactory::Result makeFixSource(const CommandLine &line);
