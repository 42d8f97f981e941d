#pragma once

#include "PictureFolderListing.h"

#include <QAbstractListModel>
#include <optional>

// The folder the photo picker shows and the way through folders: its entries (sub-folders,
// then pictures) as rows for the grid, the folder's path, whether there is a folder above, a
// notice where there are no pictures to show, and the problem with the last path the user
// asked for. A folder that cannot be read is not entered: the picker stays where it was and
// says why.
class PictureFolderModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY folderChanged)
    Q_PROPERTY(QString pathProblem READ pathProblem NOTIFY pathProblemChanged)
    Q_PROPERTY(int landingRow READ landingRow NOTIFY folderChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, IsFolderRole, SpokenNameRole };

    // Shows `folder`; one that cannot be read is shown empty, with a notice that says so.
    explicit PictureFolderModel(const QString &folder, QObject *parent = nullptr);

    QString folder() const { return m_folder; }
    bool canGoUp() const;
    QString notice() const;
    QString pathProblem() const { return m_pathProblem; }
    // The row to select in the folder just opened: the folder come up from, else the first.
    int landingRow() const { return m_landingRow; }
    const QList<PictureFolderEntry> &entries() const { return m_entries; }

    // Opens the folder above.
    Q_INVOKABLE void goUp();
    // Opens `folder`, or says why not and stays. True when it opened.
    bool open(const QString &folder);
    // Follows a path the user typed or pasted (absolute, from the folder shown, `~/...`, or a
    // file: address): a folder is opened; a readable file is handed back, to be picked; for a
    // path that leads nowhere the problem is said, and nothing else changes.
    std::optional<QString> follow(const QString &typedPath);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void folderChanged();
    void pathProblemChanged();

private:
    void show(const QString &folder, QList<PictureFolderEntry> entries, bool readable);
    void setPathProblem(const QString &problem);
    QString absolute(const QString &typedPath) const;

    QString m_folder;
    QList<PictureFolderEntry> m_entries;
    bool m_readable = true;
    int m_landingRow = 0;
    QString m_pathProblem;
};
