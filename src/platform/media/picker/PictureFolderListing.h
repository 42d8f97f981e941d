#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One entry of a folder as the photo picker lists it.
struct PictureFolderEntry
{
    QString name;
    QString path; // absolute
    bool isFolder = false;
};

// What the photo picker shows of a folder: its sub-folders first, then its pictures (files
// whose suffix names a format the image reader knows, in any case), each group in the order a
// person reads names in (case aside, numbers by their value: "2" before "10"). Hidden entries
// are left out.
namespace PictureFolderListing {

// The entries, or none when the folder cannot be read (missing, not a folder, no permission).
std::optional<QList<PictureFolderEntry>> list(const QString &folder);

// The suffixes of the picture formats the image reader knows, in lower case.
QStringList pictureSuffixes();

}
