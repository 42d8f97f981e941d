#include "UIActivityViewController.h"

#include "platform/foundation/Clock.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {
const QString SaveImage = QStringLiteral("Save Image");
const QString Copy = QStringLiteral("Copy");
}

UIActivityViewController::UIActivityViewController(QImage image, QString text, QObject *parent)
    : UIViewController(parent), m_image(std::move(image)), m_text(std::move(text))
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
    return m_image.isNull() ? m_text : QStringLiteral("%1 x %2").arg(m_image.width()).arg(m_image.height());
}

void UIActivityViewController::userDidChoose(const QString &activity)
{
    finish(activity, perform(activity));
}

void UIActivityViewController::userDidCancel()
{
    finish(QString(), false);
}

bool UIActivityViewController::perform(const QString &activity)
{
    if (activity == Copy) {
        if (!m_image.isNull())
            QGuiApplication::clipboard()->setImage(m_image);
        else
            QGuiApplication::clipboard()->setText(m_text);
        return true;
    }
    if (activity == SaveImage && !m_image.isNull()) {
        QString path = m_savePath;
        if (path.isEmpty()) {
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            QDir().mkpath(folder);
            path = QDir(folder).filePath(Clock::now().toString(QStringLiteral("'Tachora 'yyyy-MM-dd HH.mm.ss'.png'")));
        }
        const bool saved = m_image.save(path);
        if (!saved)
            qWarning("Could not save the picture to %s", qPrintable(path));
        return saved;
    }
    return false;
}

void UIActivityViewController::finish(const QString &activity, bool completed)
{
    Completion completion = m_completion;
    dismissViewControllerAnimated(true, [completion, activity, completed] {
        if (completion)
            completion(activity, completed);
    });
}
