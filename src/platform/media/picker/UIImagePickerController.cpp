/*
 * Runs a single pick from opening to answer. Library choices, whether from a dialog, the grid or a
 * typed path, meet in userDidPickFile(), which reads on the global queue and comes back to the
 * main queue; camera captures and errors arrive by signal. Both routes end in finish(), while
 * userDidCancel() is the other way out. m_answered is shared by the two endings, so whichever
 * comes first silences the other.
 */
#include "UIImagePickerController.h"

#include "PhotoLibraryFolder.h"
#include "PictureFolderListing.h"
#include "PictureFolderModel.h"
#include "SystemFileDialog.h"
#include "platform/media/images/ImageDecoder.h"
#include "platform/foundation/DispatchQueue.h"

#include <QCamera>
#include <QDebug>
#include <QFile>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>

namespace {
// Camera pictures are far below this; a larger file is not a photo worth sending.
constexpr qint64 MaxPickedPixels = 100'000'000;
// 64 << 20 is 67,108,864 bytes; a file of exactly that size still passes.
constexpr qint64 MaxPickedBytes = 64 << 20;

UIImagePickerMediaInfo readPicture(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    // Checked before readAll(), so that an oversized file is not loaded into memory just to be
    // refused.
    if (file.size() > MaxPickedBytes)
        return {std::nullopt, QStringLiteral("the file is larger than %1 bytes").arg(MaxPickedBytes)};
    std::variant<QImage, QString> decoded = ImageDecoder::decode(file.readAll(), MaxPickedPixels);
    if (const QString *problem = std::get_if<QString>(&decoded))
        return {std::nullopt, *problem};
    return {std::get<QImage>(decoded), QString()};
}

// Looked for once: the desktop does not change while the program runs.
bool desktopOffersFileDialog()
{
    static const bool offered = SystemFileDialog::isOffered(SystemFileDialog::current());
    return offered;
}
}

UIImagePickerController::UIImagePickerController(SourceType sourceType, QObject *parent)
    : UIViewController(parent), m_sourceType(sourceType)
{
    setSceneUrl(QUrl(QStringLiteral("qrc:/media/ImagePicker.qml")));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    if (sourceType != SourceType::PhotoLibrary)
        return;
    // Settled in the constructor because the scene reads these as CONSTANT properties. The folder
    // model exists only when our own browser is shown, so other methods test m_library for null.
    m_usesSystemDialog = desktopOffersFileDialog();
    if (!m_usesSystemDialog)
        m_library = new PictureFolderModel(PhotoLibraryFolder::path(), this);
}

// Defined here, where the Qt Multimedia types are complete: the header only declares them, and
// unique_ptr needs the full type to delete.
UIImagePickerController::~UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(SourceType sourceType)
{
    return sourceType == SourceType::PhotoLibrary || !QMediaDevices::videoInputs().isEmpty();
}

QUrl UIImagePickerController::libraryFolder() const
{
    return QUrl::fromLocalFile(PhotoLibraryFolder::path());
}

QStringList UIImagePickerController::nameFilters() const
{
    QStringList patterns;
    for (const QString &suffix : PictureFolderListing::pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix;
    return {QStringLiteral("Images (%1)").arg(patterns.join(u' '))};
}

void UIImagePickerController::userDidPickFile(const QUrl &file)
{
    // A second choice is ignored while one file is being read, and so is a choice made after the
    // delegate has its answer.
    if (m_answered || m_reading)
        return;
    m_reading = true;
    emit readingChanged();
    QPointer<UIImagePickerController> self(this);
    // The worker touches no member of the picker; the guarded pointer is tested back on the main
    // queue, as the picker may be gone by then.
    DispatchQueue::global().async([self, path = file.isLocalFile() ? file.toLocalFile() : file.toString()] {
        UIImagePickerMediaInfo info = readPicture(path);
        DispatchQueue::main().async([self, info = std::move(info)] {
            if (!self)
                return;
            self->m_reading = false;
            emit self->readingChanged();
            // If the user cancelled during the read, finish() sees m_answered and drops the
            // picture.
            self->finish(info);
        });
    });
}

void UIImagePickerController::userDidChoose(int row)
{
    if (!m_library || row < 0 || row >= m_library->entries().size())
        return;
    // Taken by copy, so the path does not depend on the model's list while open() runs.
    const PictureFolderEntry entry = m_library->entries().at(row);
    if (entry.isFolder)
        m_library->open(entry.path);
    else
        userDidPickFile(QUrl::fromLocalFile(entry.path));
}

void UIImagePickerController::userDidEnterPath(const QString &path)
{
    if (!m_library)
        return;
    if (const std::optional<QString> file = m_library->follow(path))
        userDidPickFile(QUrl::fromLocalFile(*file));
}

bool UIImagePickerController::keyPressed(UIKeyInput key)
{
    if (key != UIKeyInput::Escape || m_sourceType != SourceType::PhotoLibrary)
        return false;
    userDidCancel();
    return true;
}

void UIImagePickerController::userDidCancel()
{
    if (m_answered || !m_delegate)
        return;
    // Set before the delegate is called, so a cancel or finish arriving from within that call does
    // nothing. Without a delegate the flag stays false and nothing is answered.
    m_answered = true;
    if (m_camera)
        m_camera->stop();
    m_delegate->imagePickerControllerDidCancel(this);
}

void UIImagePickerController::finish(const UIImagePickerMediaInfo &info)
{
    if (m_answered || !m_delegate)
        return;
    m_answered = true;
    if (m_camera)
        m_camera->stop();
    m_delegate->imagePickerControllerDidFinishPicking(this, info);
}

void UIImagePickerController::attachViewfinder(QObject *videoOutput)
{
    if (m_sourceType != SourceType::Camera)
        return;
    // Must come first, as it creates m_session; on a repeated attach it returns at once and just
    // the output is replaced.
    startCamera();
    m_session->setVideoOutput(videoOutput);
}

void UIImagePickerController::startCamera()
{
    if (m_session)
        return;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_capture = std::make_unique<QImageCapture>();
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    connect(m_capture.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage &image) { finish({image, QString()}); });
    // A failed capture ends the pick too, with the message in place of a picture.
    connect(m_capture.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString &message) { finish({std::nullopt, message}); });
    m_camera->start();
}

void UIImagePickerController::userDidPressShutter()
{
    if (m_capture && m_capture->isReadyForCapture())
        m_capture->capture();
}
