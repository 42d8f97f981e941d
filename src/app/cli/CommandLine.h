#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <optional>

// What the user asked for on the command line: the command (empty: the app in a window),
// its arguments, and its options.
//
// The one place where the command line is checked, before anything is written: unknown
// commands and options, options a command does not take, an option given twice or without a
// value (a value is never taken from the next option), a value the option cannot use (an empty
// path among them), missing or extra arguments, text that is not valid UTF-8, and a data
// directory that cannot be used are all refused here.
struct CommandLine
{
    QString command;
    QStringList arguments;
    QString dataDir;
    QString gps;
    QString database;
    QString storage;
    QString auth; // --auth: the sign-in service; empty when not given
    QString tiles; // --tiles: a tile address template or "none"; empty when not given
    QString out;
    std::optional<QString> record; // given, even empty: a route name may be empty
    QString unit;
    QString description;
    QString image;
    QString gpx;
    QString name;
    double speedup = 1;
    bool keepRecording = false;
    bool help = false; // --help: print the usage and nothing else

    // Parses the arguments after the program name, as the system gives them (bytes); the error
    // names the problem in one line.
    static std::optional<CommandLine> parse(const QByteArrayList &arguments, QString *error);
    static QString usage();
    // "tachora: PROBLEM; see tachora --help", at most 300 characters.
    static QString usageErrorLine(const QString &problem);
};
