/*
 * Holds one folder's listing as list rows and moves between folders. goUp and follow hand folders
 * to open, which lists the new folder before touching any state, so a failed listing leaves the
 * shown folder as it was. show is the one place that replaces the folder and its entries, and
 * setPathProblem carries the message about a path that could not be followed.
 */
#include "PictureFolderModel.h"

#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
}

PictureFolderModel::PictureFolderModel(const QString &folder, QObject *parent) : QAbstractListModel(parent)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    std::optional<QList<PictureFolderEntry>> entries = PictureFolderListing::list(path);
    show(path, entries.value_or(QList<PictureFolderEntry>{}), entries.has_value());
}

bool PictureFolderModel::canGoUp() const
{
    return !QDir(m_folder).isRoot();
}

QString PictureFolderModel::notice() const
{
    // An unreadable folder has no entries either, so this test must come before the one for
    // pictures.
    if (!m_readable)
        return localized(QStringLiteral("This folder cannot be read."));
    const bool hasPictures = std::any_of(m_entries.begin(), m_entries.end(), [](const auto &entry) { return !entry.isFolder; });
    return hasPictures ? QString() : localized(QStringLiteral("No pictures in this folder"));
}

void PictureFolderModel::goUp()
{
    if (canGoUp())
        open(QFileInfo(m_folder).absolutePath());
}

bool PictureFolderModel::open(const QString &folder)
{
    std::optional<QList<PictureFolderEntry>> entries = PictureFolderListing::list(folder);
    if (!entries) {
        setPathProblem(localized(QStringLiteral("This folder cannot be read: %1")).arg(shown(folder)));
        return false;
    }
    show(QFileInfo(folder).absoluteFilePath(), std::move(*entries), true);
    return true;
}

std::optional<QString> PictureFolderModel::follow(const QString &typedPath)
{
    const QFileInfo target(absolute(typedPath));
    if (!target.exists()) {
        setPathProblem(localized(QStringLiteral("There is no folder or file at %1")).arg(shown(target.filePath())));
        return std::nullopt;
    }
    if (target.isDir()) {
        // A folder that cannot be listed gets its message from open; either way there is no file
        // to hand back.
        open(target.absoluteFilePath());
        return std::nullopt;
    }
    if (!target.isReadable()) {
        setPathProblem(localized(QStringLiteral("This file cannot be read: %1")).arg(shown(target.filePath())));
        return std::nullopt;
    }
    setPathProblem(QString());
    return target.absoluteFilePath();
}

QString PictureFolderModel::absolute(const QString &typedPath) const
{
    QString path = typedPath.trimmed();
    if (const QUrl url(path); url.isLocalFile())
        path = url.toLocalFile();
    // Dropping just the tilde keeps the slash, so "~/a" becomes the home path plus "/a", while
    // "~bob" is left as an ordinary relative name.
    if (path == u'~' || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    // With "/a/b" shown, "../c" becomes "/a/c"; an absolute path does not depend on the folder
    // shown.
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(QDir::fromNativeSeparators(path)));
}

void PictureFolderModel::show(const QString &folder, QList<PictureFolderEntry> entries, bool readable)
{
    // Taken before m_folder is replaced, for the search below.
    const QString previous = m_folder;
    beginResetModel();
    m_folder = folder;
    m_entries = std::move(entries);
    m_readable = readable;
    endResetModel();
    const auto cameFrom = std::find_if(m_entries.begin(), m_entries.end(), [&previous](const auto &entry) { return entry.path == previous; });
    // Going up from "/a/b" to "/a" finds the entry whose path is "/a/b"; without a match, as for
    // the first folder shown, the row is 0.
    m_landingRow = cameFrom == m_entries.end() ? 0 : int(cameFrom - m_entries.begin());
    setPathProblem(QString());
    // Emitted once the landing row is set, since this signal announces that property too.
    emit folderChanged();
}

void PictureFolderModel::setPathProblem(const QString &problem)
{
    if (problem == m_pathProblem)
        return;
    m_pathProblem = problem;
    emit pathProblemChanged();
}

int PictureFolderModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PictureFolderModel::data(const QModelIndex &index, int role) const
{
    // An invalid or out-of-range index, or one with a parent, gets an empty value instead of
    // reaching at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PictureFolderEntry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case PathRole:
        return entry.path;
    case IsFolderRole:
        return entry.isFolder;
    case SpokenNameRole:
        return entry.isFolder ? localized(QStringLiteral("Folder %1")).arg(entry.name) : entry.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> PictureFolderModel::roleNames() const
{
    return {{NameRole, "name"}, {PathRole, "path"}, {IsFolderRole, "isFolder"}, {SpokenNameRole, "spokenName"}};
}
