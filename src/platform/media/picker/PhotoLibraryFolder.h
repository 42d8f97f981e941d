#pragma once

#include <QString>

// Where the photo library opens: the user's pictures folder, or the home folder when there is
// none. `tachora shots` and tests point it at a folder of their own making, so they never read
// the user's pictures.
class PhotoLibraryFolder
{
public:
    static QString path();
    // An empty path goes back to the user's folder.
    static void setPath(const QString &path);
};
