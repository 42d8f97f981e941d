/*
 * Collects a short description and a picture from the camera or the gallery, then sends them in
 * two parts: a JPEG to storage, and a database record made with its download address. Control runs
 * as a chain of callbacks, from the button through the source chooser and the picker to upload,
 * putImage, writeRecord and finishWrite. The order matters, since the record needs the address
 * that exists once the picture is stored. Steps that can finish after the screen is gone hold it
 * in a QPointer and stop when it is null. The loading overlay goes up before upload, and the
 * failure and success paths of a living screen take it down again.
 */
#include "AddPhotoViewController.h"

#include "PhotoObjectName.h"
#include "PhotoRecord.h"
#include "screenkit/DarkColor.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/AVCaptureDevice.h"
#include "platform/services/UIDevice.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "screenkit/StoredNames.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>
#include <QPointer>

namespace {
// On Qt's scale of 0 to 100, where a lower number gives a smaller file and a coarser picture.
constexpr int JpegQuality = 50;

// Encodes in memory by letting the image writer fill a buffer over the byte array. A null image or
// a failed write gives nullopt, so a caller does not get a partly written file. It touches no
// screen state, which lets upload run it on a worker thread.
std::optional<QByteArray> jpegData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(JpegQuality);
    if (image.isNull() || !writer.write(image))
        return std::nullopt;
    return data;
}

void alert(UIViewController *presenter, const QString &title, const QString &message)
{
    UtilsClass::shared().showAlert(presenter, title, message, localized(QStringLiteral("Ok")));
}
}

AddPhotoViewController::AddPhotoViewController(QObject *parent)
    : BaseViewController(parent),
      imageDescTextFiled(outlet<UITextField>(QStringLiteral("imageDescTextFiled"))),
      imageTitleLabel(outlet<UILabel>(QStringLiteral("imageTitleLabel"))),
      uploadButton(outlet<UIButton>(QStringLiteral("uploadButton")))
{
    uploadButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { askPrayer(); });
    uploadButton->setBackgroundColor(darkColor());
    uploadButton->setCornerRadius(12);
    imageTitleLabel->setTextColor(darkColor());
    imageDescTextFiled->setTextColor(darkColor());
}

void AddPhotoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(localized(QStringLiteral("Add Photo")));
    // The question above the field names it for a screen reader too.
    const QString question = localized(QStringLiteral("What is this and where?"));
    imageTitleLabel->setText(question);
    imageDescTextFiled->setAccessibilityLabel(question);
    setupNavigationBar(QStringLiteral("ic_backArrow"), NavigationButtonKind::Back, QString());
    Q_ASSERT(viewModel);
    // databaseURL has to be set before the view loads, since it is read here and a later change
    // would not reach ref, which writeRecord writes through.
    ref = Database::databaseWithURL(databaseURL)->reference();
    auto *tap = new UITapGestureRecognizer([this](UIGestureRecognizer *) { view()->endEditing(); }, view());
    // With cancelling off, a tap that ends editing still reaches the control under it, so the
    // upload button reacts to the first tap while the keyboard is open.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    uploadButton->setTitle(localized(QStringLiteral("UPLOADBUTTON")));
}

// The bar is asked for on each appearance and not once at load, so it is there whatever state
// another screen left it in.
void AddPhotoViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
}

// Turns back an empty description before a source can be chosen. writeRecord checks again, because
// it reads the field anew once the upload is done.
void AddPhotoViewController::askPrayer()
{
    if (imageDescTextFiled->text().isEmpty()) {
        showDescriptionAlert();
        return;
    }
    showSourceChooser();
}

void AddPhotoViewController::showDescriptionAlert()
{
    alert(this, localized(QStringLiteral("Alert")),
          localized(QStringLiteral("First enter the short description, where is the picture from and which country?")));
}

void AddPhotoViewController::showSourceChooser()
{
    // In UIKit an action sheet on an iPad needs an anchor to point at. None is set here, and the
    // alert style does without one.
    const auto style = UIDevice::userInterfaceIdiom() == UIDevice::Idiom::Pad ? UIAlertController::Style::Alert
                                                                               : UIAlertController::Style::ActionSheet;
    auto *chooser = new UIAlertController(QString(), localized(QStringLiteral("Select")), style);
    chooser->addAction(new UIAlertAction(localized(QStringLiteral("Take a photo")), UIAlertAction::Style::Default,
                                         [this](UIAlertAction *) { takePhoto(); }));
    chooser->addAction(new UIAlertAction(localized(QStringLiteral("Add from Gallery")), UIAlertAction::Style::Default,
                                         [this](UIAlertAction *) {
                                             presentPicker(UIImagePickerController::SourceType::PhotoLibrary);
                                         }));
    chooser->addAction(new UIAlertAction(localized(QStringLiteral("Cancel")), UIAlertAction::Style::Cancel));
    presentViewController(chooser, true);
}

// Checks for a camera before permission, so a device without one gets an explanation and no
// permission request. Access already granted opens the picker directly; any other status goes
// through a request, whose answer leads to the picker or to showCameraAccessAlert.
void AddPhotoViewController::takePhoto()
{
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::Camera)) {
        qInfo().noquote() << QStringLiteral("camerası olmayan cihaz gibi düşün");
        alert(
            this, localized(QStringLiteral("No Camera")),
            localized(QStringLiteral("No camera was found. Choose \"Add from Gallery\" to send a photo from a file.")));
        return;
    }
    if (AVCaptureDevice::authorizationStatusForVideo() == AVCaptureDevice::AuthorizationStatus::Authorized) {
        presentPicker(UIImagePickerController::SourceType::Camera);
        return;
    }
    // The answer can arrive after the screen is gone, when a captured raw pointer would dangle.
    QPointer<AddPhotoViewController> self(this);
    AVCaptureDevice::requestAccessForVideo([self](bool granted) {
        if (!self)
            return;
        if (granted)
            self->presentPicker(UIImagePickerController::SourceType::Camera);
        else
            self->showCameraAccessAlert();
    });
}

void AddPhotoViewController::showCameraAccessAlert()
{
    UIWindow *window = UIWindow::keyWindow();
    // Without a key window the alert falls back to the topmost controller presented from this
    // screen.
    UIViewController *top = window ? window->topMostController() : topMostPresented();
    UtilsClass::shared().showConfirmation(
        top, localized(QStringLiteral("Alert")),
        localized(QStringLiteral("The application requests access to your camera to update the profile picture as "
                                 "per your request.")),
        localized(QStringLiteral("Yes")), localized(QStringLiteral("Cancel")),
        [] { UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString())); });
}

void AddPhotoViewController::presentPicker(UIImagePickerController::SourceType sourceType)
{
    auto *picker = new UIImagePickerController(sourceType);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void AddPhotoViewController::imagePickerControllerDidCancel(UIImagePickerController *picker)
{
    picker->dismissViewControllerAnimated(true);
}

// The picker is dismissed first on both paths, so what follows appears on this screen. A result
// without an image ends here, with the picker's own problem text on the second line of the alert.
void AddPhotoViewController::imagePickerControllerDidFinishPicking(UIImagePickerController *picker,
                                                                   const UIImagePickerMediaInfo &info)
{
    picker->dismissViewControllerAnimated(true);
    if (!info.originalImage) {
        showFailure(localized(QStringLiteral("The chosen file is not a picture.")) + u'\n' + info.problem);
        return;
    }
    profileImage = *info.originalImage;
    // The overlay blocks the screen from the start of the upload to its outcome.
    QPointer<AddPhotoViewController> self(this);
    // The work is queued on the main queue, so it starts after this delegate call has returned.
    // The screen is therefore tested again before the overlay goes up.
    DispatchQueue::main().async([self] {
        if (!self)
            return;
        showLoadingOverlay(self);
        self->upload();
    });
}

// The JPEG is made on the thread pool: a large photo takes long enough to freeze the window,
// which shows the loading overlay meanwhile.
void AddPhotoViewController::upload()
{
    // The identifier is part of the object's name, so without one the attempt stops before
    // anything is encoded or stored.
    const std::optional<QString> device = UIDevice::identifierForVendor();
    if (!device) {
        showFailure(localized(QStringLiteral("This device has no identifier, so the photo cannot be sent.")));
        return;
    }
    const StorageReference object = Storage::storage()->reference().child(
        PhotoObjectName::make(*device, PhotoObjectName::drawRandomNumber()));
    QPointer<AddPhotoViewController> self(this);
    // The worker gets its own copy of the image, so it does not read profileImage across threads.
    // It merely carries self along; the pointer is tested back on the main queue, because a null
    // check on another thread would not keep the screen from being deleted right after it.
    DispatchQueue::global().async([self, object, image = profileImage] {
        std::optional<QByteArray> jpeg = jpegData(image);
        DispatchQueue::main().async([self, object, jpeg = std::move(jpeg)] {
            if (!self)
                return;
            if (!jpeg) {
                self->showFailure(localized(QStringLiteral("The picture could not be encoded as JPEG.")));
                return;
            }
            self->putImage(object, *jpeg);
        });
    });
}

// Stores the bytes, then asks the same object for its download address. A storage error ends the
// chain with an alert and no record. The address travels on as an optional, so writeRecord has to
// accept a missing one.
void AddPhotoViewController::putImage(const StorageReference &object, const QByteArray &jpeg)
{
    QPointer<AddPhotoViewController> self(this);
    object.putData(jpeg, [self, object](std::optional<StorageMetadata>, std::optional<StorageError> error) {
        if (!self)
            return;
        if (error) {
            qWarning().noquote() << error->message;
            self->showFailure(error->message);
            return;
        }
        object.downloadURL([self, object](std::optional<QUrl> url, std::optional<StorageError>) {
            if (self)
                self->writeRecord(object, url);
        });
    });
}

// Takes the time and the description now, after the upload, not when the button was tapped. An
// empty description at this point writes no record and returns the user to the description alert.
void AddPhotoViewController::writeRecord(const StorageReference &object, const std::optional<QUrl> &downloadUrl)
{
    const QDateTime moment = Clock::now();
    const QString description = imageDescTextFiled->text();
    if (description.isEmpty()) {
        // Nothing will point at the uploaded picture, so it does not stay in the store.
        object.deleteObject([object](std::optional<StorageError> error) {
            if (error)
                qWarning().noquote() << "Removing the unused upload" << object.fullPath() << "failed:" << error->message;
        });
        // The screen is freed without waiting for the removal. That callback captures the object
        // and not the screen, so a failure is logged even if the screen has gone.
        hideLoadingOverlay(this);
        showDescriptionAlert();
        return;
    }
    QPointer<AddPhotoViewController> self(this);
    // The automatic child key gives each photo an entry of its own, so a new record does not
    // replace an earlier one.
    ref->child(DatabaseNames::Gallery).childByAutoId().setValue(
        PhotoRecord::make(moment, description, downloadUrl), [self](std::optional<DatabaseError> error) {
            if (self)
                self->finishWrite(error);
        });
}

// Last step of the chain. The overlay comes down whatever the result; after an error the screen
// stays with its text, so the user can try again.
void AddPhotoViewController::finishWrite(const std::optional<DatabaseError> &error)
{
    hideLoadingOverlay(this);
    if (error) {
        qWarning().noquote() << QStringLiteral("Veri gönderilirken hata oluştu: ") + error->message;
        showFailure(error->message);
        return;
    }
    UINavigationController *navigation = navigationController();
    if (!navigation)
        return;
    navigation->popViewControllerAnimated(true);
    // This screen is on its way out after the pop, so the message is presented by the controller
    // now on top. The navigation controller was fetched before the pop for that reason.
    alert(navigation->topViewController(), localized(QStringLiteral("Success")),
          localized(QStringLiteral("Your request has been sent successfully. Once approved it will appear in the gallery")));
}

// Common end for failures. It also runs before an overlay was shown, as when the picker returns no
// image, so hiding must tolerate a missing overlay.
void AddPhotoViewController::showFailure(const QString &reason)
{
    hideLoadingOverlay(this);
    alert(this, localized(QStringLiteral("Alert")), localized(QStringLiteral("Your photo could not be sent.")) + u'\n' + reason);
}
