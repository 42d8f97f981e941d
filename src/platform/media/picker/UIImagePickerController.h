#pragma once

#include "PictureFolderModel.h"
#include "platform/ui/UIViewController.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class UIImagePickerController;
class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// What a finished pick holds; the picture is missing when the chosen file is not one.
struct UIImagePickerMediaInfo
{
    std::optional<QImage> originalImage; // UIImagePickerControllerOriginalImage
    QString problem;                     // why there is no picture
};

class UIImagePickerControllerDelegate
{
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPicking(UIImagePickerController *picker,
                                                       const UIImagePickerMediaInfo &info) = 0;
    virtual void imagePickerControllerDidCancel(UIImagePickerController *picker) = 0;
};

// Picks one picture, presented full screen: from the photo library or from the camera (a
// viewfinder with a shutter button, through Qt Multimedia). The library opens in the pictures
// folder (PhotoLibraryFolder) and shows only pictures: in the desktop's own file dialog where
// the desktop offers one (SystemFileDialog), otherwise in a browser drawn in the window's
// style, a grid of thumbnails with folders to walk and a path to type. The delegate hears
// once: finished or cancelled; dismissing the picker is the delegate's job.
class UIImagePickerController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(int sourceType READ sourceTypeCode CONSTANT)
    Q_PROPERTY(QUrl libraryFolder READ libraryFolder CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(bool reading READ isReading NOTIFY readingChanged)
    Q_PROPERTY(bool usesSystemDialog READ usesSystemDialog CONSTANT)
    Q_PROPERTY(QObject *library READ library CONSTANT)

public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1 };

    explicit UIImagePickerController(SourceType sourceType, QObject *parent = nullptr);
    ~UIImagePickerController() override;

    // The camera is available when the machine has a video input.
    static bool isSourceTypeAvailable(SourceType sourceType);

    SourceType sourceType() const { return m_sourceType; }
    int sourceTypeCode() const { return int(m_sourceType); }
    void setDelegate(UIImagePickerControllerDelegate *delegate) { m_delegate = delegate; }

    QUrl libraryFolder() const;
    QStringList nameFilters() const;
    // A chosen file is being read and decoded, on the thread pool: a 12-megapixel photo takes a
    // good part of a second, which the window spends drawing a busy picker instead of freezing.
    bool isReading() const { return m_reading; }
    // The library is shown in the desktop's file dialog rather than in our browser.
    bool usesSystemDialog() const { return m_usesSystemDialog; }
    // The folder our browser shows; none for the camera or the desktop's dialog.
    PictureFolderModel *library() const { return m_library; }

    // Renderer events: the file chosen in the library, the library or viewfinder cancelled,
    // an entry of the browser's grid chosen (a folder opens, a picture is picked), a path
    // typed into the browser, the viewfinder's video output to show, the shutter pressed.
    Q_INVOKABLE void userDidPickFile(const QUrl &file);
    Q_INVOKABLE void userDidCancel();
    Q_INVOKABLE void userDidChoose(int row);
    Q_INVOKABLE void userDidEnterPath(const QString &path);
    Q_INVOKABLE void attachViewfinder(QObject *videoOutput);
    Q_INVOKABLE void userDidPressShutter();

signals:
    void readingChanged();

protected:
    // Escape cancels the library, wherever the keyboard's focus is.
    bool keyPressed(UIKeyInput key) override;

private:
    void finish(const UIImagePickerMediaInfo &info);
    void startCamera();

    SourceType m_sourceType;
    UIImagePickerControllerDelegate *m_delegate = nullptr;
    bool m_answered = false;
    bool m_reading = false;
    bool m_usesSystemDialog = false;
    PictureFolderModel *m_library = nullptr;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
};
