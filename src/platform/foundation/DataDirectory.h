#pragma once

#include <QString>

// Where all state of this installation lives: defaults, database, files, platform state.
// Defaults to the user's application data folder; --data-dir moves it (tests, demos).
class DataDirectory
{
public:
    static QString path();
    static void setPath(const QString &path);
    // Absolute path of a file or folder inside the data directory; the folder is created.
    static QString filePath(const QString &name);
};
