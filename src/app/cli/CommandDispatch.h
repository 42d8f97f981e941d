#pragma once

struct CommandLine;

// Runs the command the user asked for on the launched app; returns the exit status, which is
// not 0 when a change the command made could not be stored.
int runCommand(const CommandLine &line);
