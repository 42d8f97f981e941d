/*
 * Lists one folder for the picker in a single pass: list checks access, puts entries into a folder
 * group or a picture group, orders both by name and joins them. Files are judged by suffix alone;
 * none is opened to see whether it holds a picture.
 */
#include "PictureFolderListing.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <algorithm>

namespace {
bool canList(const QFileInfo &folder)
{
    // On Unix, read permission gives a folder's names, but execute permission is needed to reach
    // the entries themselves.
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

// The user's language orders names; the C locale knows no order of its own beyond character
// codes (and no numbers in names), so English stands in for it.
QLocale sortingLocale()
{
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}

void sortByName(QList<PictureFolderEntry> &entries)
{
    QCollator collator(sortingLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal, such as those differing only in case, keep the order the folder
    // listing gave them.
    std::stable_sort(entries.begin(), entries.end(), [&collator](const PictureFolderEntry &a, const PictureFolderEntry &b) {
        return collator.compare(a.name, b.name) < 0;
    });
}
}

QStringList PictureFolderListing::pictureSuffixes()
{
    QStringList suffixes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        suffixes << QString::fromLatin1(format).toLower();
    return suffixes;
}

std::optional<QList<PictureFolderEntry>> PictureFolderListing::list(const QString &folder)
{
    if (!canList(QFileInfo(folder)))
        return std::nullopt;
    const QStringList suffixes = pictureSuffixes();
    QList<PictureFolderEntry> folders;
    QList<PictureFolderEntry> pictures;
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos) {
        // Folders are tested first, so a folder named "x.png" is still listed as a folder.
        if (info.isDir())
            folders.append({info.fileName(), info.absoluteFilePath(), true});
        else if (suffixes.contains(info.suffix().toLower()))
            pictures.append({info.fileName(), info.absoluteFilePath(), false});
    }
    sortByName(folders);
    sortByName(pictures);
    return folders + pictures;
}
