/*
 * Works the gallery screens as a user would, pressing their buttons and reading what they show:
 * one command prints the cards as a JSON array, the other submits a picture and prints the closing
 * alert. Both begin with openGallery(), which needs the map screen and deals with prompts before
 * it presses the photo button. A submission goes on through the add button, the chooser alert and
 * the picker, and ends in waitForOutcome(). Status 1 means that a screen or the submission failed,
 * 2 that the picture argument is unusable.
 */
#include "GalleryCommand.h"

#include "MapScreenDriver.h"
#include "TopScreen.h"
#include "gallery/AddPhotoViewController.h"
#include "gallery/PhotoRecord.h"
#include "gallery/PhotoViewViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "speedometer/MapViewController.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
constexpr int UploadTimeoutMilliseconds = 60000;

// The gallery, opened with the map screen's photo button, once its first delivery is shown.
PhotoViewViewController *openGallery(QTextStream &err)
{
    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map || !map->navigationController()) {
        err << "tachora: the map screen did not appear\n";
        return nullptr;
    }
    // The platform's prompts of a first start would stand in front of the photo dialogs.
    if (MapScreenDriver::topAlert())
        MapScreenDriver::answerTopAlert(QStringLiteral("Allow While Using App"));
    MapScreenDriver::declineTracking();
    map->photoButton->touchUpInside();
    auto *gallery = waitForTopScreen<PhotoViewViewController>(map->navigationController());
    if (!gallery)
        err << "tachora: the gallery did not finish loading\n";
    return gallery;
}

QJsonObject shownAlert(UIAlertController *alert)
{
    return {{"title", alert->title()}, {"message", alert->message()}};
}

// The alert the submission ends with: over the gallery after a success, over the submission
// screen otherwise.
UIAlertController *waitForOutcome(PhotoViewViewController *gallery, AddPhotoViewController *screen)
{
    // The submission screen may be destroyed while the queue runs; the QPointer then turns null,
    // where a plain pointer would dangle.
    QPointer<AddPhotoViewController> submission(screen);
    UIAlertController *outcome = nullptr;
    runMainQueueUntil([&] {
        outcome = qobject_cast<UIAlertController *>(gallery->presentedViewController());
        // While the loading overlay is up the submission is still under way, so an alert over that
        // screen is not yet taken as the outcome.
        if (!outcome && submission && !loadingOverlay(submission))
            outcome = qobject_cast<UIAlertController *>(submission->presentedViewController());
        return outcome != nullptr;
    }, UploadTimeoutMilliseconds);
    return outcome;
}
}

int runGalleryCommand(QTextStream &out, QTextStream &err)
{
    PhotoViewViewController *gallery = openGallery(err);
    if (!gallery)
        return 1;
    QJsonArray cards;
    for (const LiveImage &card : gallery->liveValue) {
        // A card without a time keeps its "time" key, with an empty string as the value.
        cards.append(QJsonObject{{"message", card.message},
                                 {"time", card.time ? PhotoRecord::timeText(*card.time) : QString()},
                                 {"URL", card.URL}});
    }
    out << QJsonDocument(cards).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int runSubmitPhotoCommand(const QString &description, const QString &imageFile, QTextStream &out, QTextStream &err)
{
    // Tested before a screen is opened, so a wrong path fails at once instead of after the waits.
    if (imageFile.isEmpty() || !QFileInfo(imageFile).isFile()) {
        err << "tachora: submit-photo needs --image FILE naming a picture file\n";
        return 2;
    }
    PhotoViewViewController *gallery = openGallery(err);
    if (!gallery)
        return 1;
    gallery->addButton->touchUpInside();
    auto *screen = waitForTopScreen<AddPhotoViewController>(gallery->navigationController());
    if (!screen) {
        err << "tachora: the photo submission screen did not appear\n";
        return 1;
    }
    screen->imageDescTextFiled->setText(description);
    screen->uploadButton->touchUpInside();
    auto *chooser = qobject_cast<UIAlertController *>(screen->presentedViewController());
    // When the tap does not succeed the picker is skipped, and waitForOutcome() can take an alert
    // already over the submission screen as the result.
    if (chooser && chooser->tapAction(localized(QStringLiteral("Add from Gallery")))) {
        runMainQueueUntil([&] { return qobject_cast<UIImagePickerController *>(screen->presentedViewController()); });
        // The wait can end without a picker, so the cast is made again. The path is made absolute
        // because a file URL has no working folder to resolve a relative one against.
        if (auto *picker = qobject_cast<UIImagePickerController *>(screen->presentedViewController()))
            picker->userDidPickFile(QUrl::fromLocalFile(QFileInfo(imageFile).absoluteFilePath()));
    }
    UIAlertController *outcome = waitForOutcome(gallery, screen);
    if (!outcome) {
        err << "tachora: the submission did not finish in time\n";
        return 1;
    }
    out << QJsonDocument(shownAlert(outcome)).toJson(QJsonDocument::Compact) << '\n';
    // The alert is printed whatever it says; the status depends on its title alone, compared in
    // localized form because that is what the screen shows.
    return outcome->title() == localized(QStringLiteral("Success")) ? 0 : 1;
}
