#pragma once

#include <QStringList>
#include <optional>

// What the user asked for on the command line: the command (empty: the app in a window),
// its arguments, and the options that any command may take.
struct CommandLine
{
    QString command;
    QStringList arguments;
    QString dataDir;
    QString gps;
    QString database;
    QString storage;
    QString out;
    QString record;
    QString unit;
    QString gpx;
    QString name;
    double speedup = 1;
    bool keepRecording = false;

    // Parses the arguments after the program name; the error names the problem.
    static std::optional<CommandLine> parse(const QStringList &arguments, QString *error);
    static QString usage();
};
