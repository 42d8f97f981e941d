#pragma once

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

// Picks one picture, presented full screen: from the photo library (the system's file dialog,
// opened in the pictures folder and showing only pictures) or from the camera (a viewfinder
// with a shutter button, through Qt Multimedia). The delegate hears once: finished or
// cancelled; dismissing the picker is the delegate's job.
class UIImagePickerController : public UIViewController
{
    Q_OBJECT
    Q_PROPERTY(int sourceType READ sourceTypeCode CONSTANT)
    Q_PROPERTY(QUrl libraryFolder READ libraryFolder CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(bool reading READ isReading NOTIFY readingChanged)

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

    // Renderer events: the file chosen in the library's dialog, the dialog or viewfinder
    // cancelled, the viewfinder's video output to show, the shutter pressed.
    Q_INVOKABLE void userDidPickFile(const QUrl &file);
    Q_INVOKABLE void userDidCancel();
    Q_INVOKABLE void attachViewfinder(QObject *videoOutput);
    Q_INVOKABLE void userDidPressShutter();

signals:
    void readingChanged();

private:
    void finish(const UIImagePickerMediaInfo &info);
    void startCamera();

    SourceType m_sourceType;
    UIImagePickerControllerDelegate *m_delegate = nullptr;
    bool m_answered = false;
    bool m_reading = false;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
};
