#pragma once

#include "AddPhotoViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DatabaseReference.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/storage/StorageReference.h"

#include <QImage>
#include <memory>
#include <optional>

class UIButton;
class UILabel;
class UITextField;

// Photo submission: the user types a description, picks a photo from the camera or the photo
// library, and the photo goes to the file store and a record with "approve" off to "Live". The
// screen closes itself after a successful write; a failed upload or write is shown and the
// screen stays, with the description, so the user can try again.
class AddPhotoViewController : public BaseViewController,
                               public AddPhotoViewModelDelegate,
                               public UIImagePickerControllerDelegate
{
    Q_OBJECT
public:
    explicit AddPhotoViewController(QObject *parent = nullptr);

    UITextField *imageDescTextFiled;
    UILabel *imageTitleLabel;
    UIButton *uploadButton;
    QImage profileImage;
    std::optional<DatabaseReference> ref;
    QString databaseURL;
    std::unique_ptr<AddPhotoViewModelProtocol> viewModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The upload button: the description alert, or the source chooser.
    void askPrayer();
    void navigationButton() { goBack(); }

    void imagePickerControllerDidFinishPicking(UIImagePickerController *picker,
                                               const UIImagePickerMediaInfo &info) override;
    void imagePickerControllerDidCancel(UIImagePickerController *picker) override;

private:
    void showDescriptionAlert();
    void showSourceChooser();
    void takePhoto();
    void presentPicker(UIImagePickerController::SourceType sourceType);
    void showCameraAccessAlert();
    void upload();
    void putImage(const StorageReference &object, const QByteArray &jpeg);
    void writeRecord(const StorageReference &object, const std::optional<QUrl> &downloadUrl);
    void finishWrite(const std::optional<DatabaseError> &error);
    void showFailure(const QString &reason);
};
