#pragma once

#include "UIViewController.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// The share sheet: offers what can be done with the shared items (a picture, a text, an
// address) and reports the chosen activity, or none when the user cancels.
//
// "Save Image" asks where to save first: the renderer opens a file dialog while
// choosingSaveLocation is true and answers with the chosen file or a cancel, which closes the
// sheet as well. A picture that cannot be written keeps the sheet open with saveError, so the
// user can pick another place. Files added with addFile are offered as activities of their
// own and saved the same way, each with its own dialog title, name and filter.
class UIActivityViewController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(QStringList activities READ activities CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(bool choosingSaveLocation READ choosingSaveLocation NOTIFY saveStateChanged)
    Q_PROPERTY(QUrl saveFolder READ saveFolder NOTIFY saveStateChanged)
    Q_PROPERTY(QUrl suggestedSaveFile READ suggestedSaveFile NOTIFY saveStateChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY saveStateChanged)
    Q_PROPERTY(QString saveFilterName READ saveFilterName NOTIFY saveStateChanged)
    Q_PROPERTY(QString saveSuffix READ saveSuffix NOTIFY saveStateChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveStateChanged)

public:
    using Completion = std::function<void(const QString &activity, bool completed)>;

    // A file the sheet can save besides the picture: the activity that offers it (a
    // localisation key, also the save dialog's title), the suffix its name gets, the dialog's
    // caption for such files (a localisation key), its contents, made when the user has chosen
    // where to save, and the name the dialog proposes (the time when empty).
    struct SharedFile
    {
        QString activity;
        QString suffix;
        QString filterName;
        std::function<QByteArray()> contents;
        QString name = {};
    };

    UIActivityViewController(QImage image, QString text, QObject *parent = nullptr);
    QString controllerKind() const override { return QStringLiteral("activity"); }

    // An address shared after the text (an app's store link, say).
    QString text() const { return m_text; }
    QUrl link() const { return m_link; }
    void setLink(const QUrl &link) { m_link = link; }

    QStringList activities() const;
    QString summary() const;
    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    void addFile(SharedFile file) { m_files.append(std::move(file)); }

    bool choosingSaveLocation() const { return m_choosingSaveLocation; }
    // The user's pictures folder for the picture and documents folder for a file (home without
    // one), and a file there named after the file's name or the time.
    QUrl saveFolder() const;
    QUrl suggestedSaveFile() const;
    // What is being saved: the activity, the dialog's caption for its files and their suffix.
    QString saveTitle() const { return m_saving; }
    QString saveFilterName() const;
    QString saveSuffix() const;
    QString saveError() const { return m_saveError; }

    Q_INVOKABLE void userDidChoose(const QString &activity);
    Q_INVOKABLE void userDidCancel();
    // The file dialog's answer. A name without a suffix gets the one of what is being saved.
    Q_INVOKABLE void userDidChooseSaveLocation(const QUrl &file);
    Q_INVOKABLE void userDidCancelSaveLocation();

signals:
    void saveStateChanged();

protected:
    // Escape and Alt+Left cancel the sheet.
    bool keyPressed(UIKeyInput key) override;

private:
    void copy();
    QString sharedText() const;
    void setSaveState(bool choosing, const QString &error);
    void finish(const QString &activity, bool completed);
    const SharedFile *savingFile() const;
    std::optional<QString> saveChosen(const QString &path) const;

    QImage m_image;
    QString m_text;
    QUrl m_link;
    QString m_suggestedName;
    QList<SharedFile> m_files;
    QString m_saving = QStringLiteral("Save Image");
    bool m_choosingSaveLocation = false;
    QString m_saveError;
    Completion m_completion;
};
