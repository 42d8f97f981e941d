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

// Written whole or not at all: a failed save leaves any file already there as it was.
std::optional<QString> savePicture(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!image.save(&file, "PNG"))
        return file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("PNG encoding failed");
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
}

UIActivityViewController::UIActivityViewController(QImage image, QString text, QObject *parent)
    : UIViewController(parent), m_image(std::move(image)), m_text(std::move(text)),
      m_suggestedName(Clock::now().toString(QStringLiteral("'Tachora 'yyyy-MM-dd HH.mm.ss'.png'")))
{
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

QStringList UIActivityViewController::activities() const
{
    QStringList list;
    if (!m_image.isNull())
        list << SaveImage;
    list << Copy;
    return list;
}

QString UIActivityViewController::summary() const
{
    return m_image.isNull() ? sharedText() : QStringLiteral("%1 x %2").arg(m_image.width()).arg(m_image.height());
}

QUrl UIActivityViewController::saveFolder() const
{
    // A user without a pictures folder starts at home.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

QUrl UIActivityViewController::suggestedSaveFile() const
{
    return QUrl::fromLocalFile(QDir(saveFolder().toLocalFile()).filePath(m_suggestedName));
}

void UIActivityViewController::userDidChoose(const QString &activity)
{
    if (activity == Copy) {
        copy();
        finish(activity, true);
    } else if (activity == SaveImage && !m_image.isNull()) {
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
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    const std::optional<QString> failure = path.isEmpty() ? std::optional(QStringLiteral("not a local file"))
                                                          : savePicture(m_image, path);
    if (!failure) {
        setSaveState(false, QString());
        finish(SaveImage, true);
        return;
    }
    const QString shownPath = path.isEmpty() ? file.toDisplayString() : QDir::toNativeSeparators(path);
    setSaveState(false, localized(QStringLiteral("The picture could not be saved to %1.")).arg(shownPath)
                            + u' ' + *failure);
}

void UIActivityViewController::userDidCancelSaveLocation()
{
    setSaveState(false, m_saveError);
}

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
    Completion completion = m_completion;
    dismissViewControllerAnimated(true, [completion, activity, completed] {
        if (completion)
            completion(activity, completed);
    });
}
