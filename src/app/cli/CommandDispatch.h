#pragma once

struct CommandLine;

// Runs the command the user asked for on the launched app; returns the exit status.
int runCommand(const CommandLine &line);
