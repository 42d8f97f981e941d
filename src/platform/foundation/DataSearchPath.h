#pragma once

#include <QString>
#include <QStringList>

// The folders that hold the data installed beside the program (fonts, the demo drive, string
// tables, the offline basemap), in the order they are searched. A program started from inside
// its build tree reads the build tree's folder, which links to the sources, so a change shows
// without installing; any other program reads <folder of the program>/../share/tachora (as
// installed: under /usr, /opt, a DESTDIR or a package alike), wherever the files were moved.
class DataSearchPath
{
public:
    static QStringList folders();
    // The first existing file or folder at `relativePath` ("fonts/Rubik-Bold.ttf") in those
    // folders; empty when none has it.
    static QString find(const QString &relativePath);
};
