/*
 * Drives a share sheet over a picture, a text with an optional link, and added files. Copying
 * finishes at once; saving first raises m_choosingSaveLocation, then waits for the dialog's
 * answer, which either writes the item and finishes or records an error and leaves the sheet open.
 * m_saving names the item being saved, and the folder, suffix, filter and proposed name are all
 * derived from it. Every way out goes through finish, which dismisses the sheet before reporting.
 */
#include "UIActivityViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString SaveImage = QStringLiteral("Save Image");
const QString Copy = QStringLiteral("Copy");

const QString PictureSuffix = QStringLiteral("png");

// Written whole or not at all: a failed save leaves any file already there as it was.
std::optional<QString> saveWhole(const QString &path, const std::function<std::optional<QString>(QSaveFile &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The device's own error is preferred as more specific; the writer's text serves when the
    // device reports none. Returning before commit discards the temporary file.
    if (std::optional<QString> failure = write(file))
        return file.error() != QFileDevice::NoError ? file.errorString() : *failure;
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

// The format is named explicitly, so the content is PNG whatever suffix the user typed.
std::optional<QString> savePicture(const QImage &image, const QString &path)
{
    return saveWhole(path, [&image](QSaveFile &file) -> std::optional<QString> {
        if (!image.save(&file, "PNG"))
            return QStringLiteral("PNG encoding failed");
        return std::nullopt;
    });
}

std::optional<QString> saveBytes(const QByteArray &bytes, const QString &path)
{
    return saveWhole(path, [&bytes](QSaveFile &file) -> std::optional<QString> {
        if (file.write(bytes) != bytes.size())
            return QStringLiteral("the file was written only in part");
        return std::nullopt;
    });
}

// The standard location can name a folder that does not exist, hence the check before it is
// offered.
QString folderOr(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}
}

// The fallback name is taken once, here, so every dialog of this sheet proposes the same time.
// Dots stand between hours, minutes and seconds because some file systems refuse colons.
UIActivityViewController::UIActivityViewController(QImage image, QString text, QObject *parent)
    : UIViewController(parent), m_image(std::move(image)), m_text(std::move(text)),
      m_suggestedName(Clock::now().toString(QStringLiteral("'Tachora 'yyyy-MM-dd HH.mm.ss")))
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

// The picture's activity appears only when there is a picture; files follow in the order they were
// added, and Copy closes the list.
QStringList UIActivityViewController::activities() const
{
    QStringList list;
    if (!m_image.isNull())
        list << SaveImage;
    for (const SharedFile &file : m_files)
        list << file.activity;
    list << Copy;
    return list;
}

QString UIActivityViewController::summary() const
{
    return m_image.isNull() ? sharedText() : QStringLiteral("%1 x %2").arg(m_image.width()).arg(m_image.height());
}

QUrl UIActivityViewController::saveFolder() const
{
    return QUrl::fromLocalFile(savingFile() ? folderOr(QStandardPaths::DocumentsLocation)
                                            : folderOr(QStandardPaths::PicturesLocation));
}

QUrl UIActivityViewController::suggestedSaveFile() const
{
    const SharedFile *file = savingFile();
    QString name = file && !file->name.trimmed().isEmpty() ? file->name.trimmed() : m_suggestedName;
    // A name is one file, never a path.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A file named "May/June" with the suffix "csv" is proposed as "May-June.csv".
    return QUrl::fromLocalFile(QDir(saveFolder().toLocalFile()).filePath(name + QLatin1Char('.') + saveSuffix()));
}

QString UIActivityViewController::saveFilterName() const
{
    const SharedFile *file = savingFile();
    return file ? file->filterName : QStringLiteral("PNG pictures");
}

QString UIActivityViewController::saveSuffix() const
{
    const SharedFile *file = savingFile();
    return file ? file->suffix : PictureSuffix;
}

// Null means the picture is being saved. The pointer refers into m_files, so it must not be kept
// across a call to addFile.
const UIActivityViewController::SharedFile *UIActivityViewController::savingFile() const
{
    for (const SharedFile &file : m_files) {
        if (file.activity == m_saving)
            return &file;
    }
    return nullptr;
}

void UIActivityViewController::userDidChoose(const QString &activity)
{
    if (activity == Copy) {
        copy();
        // Copying needs no dialog, so the sheet closes straight away.
        finish(activity, true);
    } else if (activities().contains(activity)) {
        // Set before the state changes: the signal makes the renderer read the title, folder and
        // suffix, which all depend on m_saving. An activity not on offer is ignored.
        m_saving = activity;
        setSaveState(true, QString());
    }
}

void UIActivityViewController::userDidCancel()
{
    finish(QString(), false);
}

void UIActivityViewController::userDidChooseSaveLocation(const QUrl &file)
{
    QString path = file.toLocalFile();
    // "trip" becomes "trip.png" for a picture, while "trip.jpg" is kept.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + saveSuffix();
    // A location that is not a local file has an empty path and fails here without any attempt to
    // write.
    const std::optional<QString> failure = path.isEmpty() ? std::optional(QStringLiteral("not a local file"))
                                                          : saveChosen(path);
    if (!failure) {
        setSaveState(false, QString());
        finish(m_saving, true);
        return;
    }
    // With no local path, the message shows the address the dialog returned.
    const QString shownPath = path.isEmpty() ? file.toDisplayString() : QDir::toNativeSeparators(path);
    const QString message = savingFile() ? QStringLiteral("The file could not be saved to %1.")
                                         : QStringLiteral("The picture could not be saved to %1.");
    // Only the dialog's flag falls; the sheet is not finished, so the user can choose an activity
    // again.
    setSaveState(false, localized(message).arg(shownPath) + u' ' + *failure);
}

std::optional<QString> UIActivityViewController::saveChosen(const QString &path) const
{
    // contents() runs on each attempt, so a retry after a failed save produces the bytes anew.
    if (const SharedFile *file = savingFile())
        return saveBytes(file->contents(), path);
    return savePicture(m_image, path);
}

void UIActivityViewController::userDidCancelSaveLocation()
{
    setSaveState(false, m_saveError);
    finish(QString(), false);
}

bool UIActivityViewController::keyPressed(UIKeyInput key)
{
    // While the file dialog is up the key is left unhandled, so the sheet is not dismissed beneath
    // it.
    if (!isGoBack(key) || m_choosingSaveLocation)
        return false;
    userDidCancel();
    return true;
}

// A picture takes precedence: the text and link reach the clipboard only when there is none.
void UIActivityViewController::copy()
{
    if (!m_image.isNull())
        QGuiApplication::clipboard()->setImage(m_image);
    else
        QGuiApplication::clipboard()->setText(sharedText());
}

// The text and the link, one line apart, as a message that carries both would show them.
QString UIActivityViewController::sharedText() const
{
    return m_link.isEmpty() ? m_text : m_text + u'\n' + m_link.toString();
}

// The one place where the flag and the error change, so that both are updated before the signal
// that all the save properties share. Unchanged values emit nothing.
void UIActivityViewController::setSaveState(bool choosing, const QString &error)
{
    if (choosing == m_choosingSaveLocation && error == m_saveError)
        return;
    m_choosingSaveLocation = choosing;
    m_saveError = error;
    emit saveStateChanged();
}

void UIActivityViewController::finish(const QString &activity, bool completed)
{
    // The callback captures copies and not this controller, so it can still report if the
    // controller is gone once the dismissal ends. An unset completion is allowed.
    Completion completion = m_completion;
    dismissViewControllerAnimated(true, [completion, activity, completed] {
        if (completion)
            completion(activity, completed);
    });
}
