/*
 * Brings the app to one photo screen per public function by pressing the buttons a user would
 * press, and leaves that screen up for the caller. The helpers build on one another:
 * openSubmission goes through openGallery, and the chooser, camera and library scenes go through
 * openSubmission. Scenes that bring their own photos store them with storePhoto before the gallery
 * opens. Nothing here removes stored photos again, so the order in which a caller runs the scenes
 * decides what the gallery shows.
 */
#include "GalleryShots.h"
#include "MapScreenDriver.h"

#include "app/CloudConfiguration.h"
#include "gallery/AddPhotoViewController.h"
#include "gallery/PhotoObjectName.h"
#include "gallery/PhotoRecord.h"
#include "gallery/PhotoViewViewController.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/PhotoLibraryFolder.h"
#include "platform/services/UIDevice.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "speedometer/MapViewController.h"
#include "screenkit/StoredNames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

namespace {
struct SamplePhoto
{
    QString message;
    QColor sky;
    QColor ground;
};

const QList<SamplePhoto> SamplePhotos = {
    {QStringLiteral("Sunset over the harbour, Izmir"), QColor(255, 140, 80), QColor(40, 60, 110)},
    {QStringLiteral("Mountain pass road in the Alps"), QColor(120, 180, 240), QColor(70, 110, 60)},
    {QStringLiteral("Desert highway at noon, Arizona"), QColor(170, 210, 250), QColor(200, 150, 90)},
    {QStringLiteral("Coastal road in the rain, Norway"), QColor(150, 160, 170), QColor(40, 70, 80)},
};

// A landscape of two bands with a sun: enough to tell the cards apart.
QByteArray samplePicture(const SamplePhoto &photo)
{
    // QImage leaves its pixels uninitialised; the two bands below, 220 and 140 rows high, add up
    // to the 360 rows, so every pixel gets painted.
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, photo.sky.lighter(130));
    sky.setColorAt(1, photo.sky);
    painter.fillRect(0, 0, 480, 220, sky);
    painter.fillRect(0, 220, 480, 140, photo.ground);
    painter.setBrush(QColor(255, 240, 180));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(340, 120), 40, 40);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return jpeg;
}

// True only when the file opened and took every byte. An existing file is overwritten, so running
// this again leaves the same library.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small photo library of our own in the data directory, for the picker to open instead of
// the user's pictures: two folders, the sample photos and a file that is not a picture.
QString makeSampleLibrary()
{
    const QDir library(DataDirectory::filePath(QStringLiteral("Pictures")));
    // mkpath creates missing parents too, so this also makes Pictures itself, which has to exist
    // before the files are written: QFile creates no directories.
    library.mkpath(QStringLiteral("Holidays"));
    library.mkpath(QStringLiteral("Road trips"));
    // Numbers are padded to four digits: index 0 gives IMG_0001.jpg and index 3 gives
    // IMG_0004.jpg, which leaves 0005 for the file that is not a picture.
    for (int i = 0; i < SamplePhotos.size(); ++i)
        writeFile(library.filePath(QStringLiteral("IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'))), samplePicture(SamplePhotos.at(i)));
    writeFile(library.filePath(QStringLiteral("IMG_0005.jpg")), QByteArrayLiteral("not a picture"));
    return library.path();
}

DatabaseReference liveReference()
{
    return Database::databaseWithURL(photoDatabaseURL())->reference().child(DatabaseNames::Gallery);
}

// Runs three steps, each started by the callback of the one before: upload the picture, ask for
// its download URL, write the record that holds that URL. The callbacks use this function's locals
// by reference, which is why it waits here instead of returning after putData. They pass over
// errors, so `done` means that the chain has ended, not that the photo was stored.
void storePhoto(const SamplePhoto &photo, int index, const QString &objectName, const QString &approve)
{
    bool done = false;
    const StorageReference object = Storage::storage()->reference().child(objectName);
    object.putData(samplePicture(photo), [&](std::optional<StorageMetadata>, std::optional<StorageError>) {
        object.downloadURL([&](std::optional<QUrl> url, std::optional<StorageError>) {
            // The index is the photo's age in hours: 0 is dated now and 3 three hours ago, so the
            // samples differ in time.
            QVariantMap record = PhotoRecord::make(Clock::now().addSecs(-3600 * index), photo.message, url);
            record.insert(QStringLiteral("approve"), approve);
            liveReference().childByAutoId().setValue(record, [&](std::optional<DatabaseError>) { done = true; });
        });
    });
    runMainQueueUntil([&] { return done; });
}

void storeApprovedPhoto(const SamplePhoto &photo, int index)
{
    // The object name depends on the index alone, so each sample needs an index of its own.
    storePhoto(photo, index, QStringLiteral("images/sample-%1.jpg").arg(index), QStringLiteral("1"));
}

// The transition has to be over before the top screen is looked up. Callers check the result for
// null and then go no further.
PhotoViewViewController *openGallery(MapViewController *map)
{
    map->photoButton->touchUpInside();
    MapScreenDriver::waitForTransitions();
    return MapScreenDriver::waitForTopScreen<PhotoViewViewController>(map->navigationController());
}

AddPhotoViewController *openSubmission(MapViewController *map)
{
    PhotoViewViewController *gallery = openGallery(map);
    if (!gallery)
        return nullptr;
    gallery->addButton->touchUpInside();
    MapScreenDriver::waitForTransitions();
    auto *screen = MapScreenDriver::waitForTopScreen<AddPhotoViewController>(map->navigationController());
    if (screen)
        screen->imageDescTextFiled->setText(QStringLiteral("Old stone bridge, Mostar"));
    return screen;
}
}

// Neither stores nor clears anything, so the gallery is empty only while the database has no photo
// for it to show.
void GalleryShots::emptyGallery(MapViewController *map)
{
    openGallery(map);
}

void GalleryShots::galleryWithCards(MapViewController *map)
{
    for (int i = 0; i < SamplePhotos.size(); ++i)
        storeApprovedPhoto(SamplePhotos.at(i), i);
    openGallery(map);
    // Pictures fade in over a second.
    runMainQueueFor(1500);
}

void GalleryShots::submission(MapViewController *map)
{
    openSubmission(map);
}

void GalleryShots::sourceChooser(MapViewController *map)
{
    if (AddPhotoViewController *screen = openSubmission(map))
        screen->uploadButton->touchUpInside();
}

void GalleryShots::fullScreenViewer(MapViewController *map)
{
    if (PhotoViewViewController *gallery = openGallery(map)) {
        // Picks the first card. This scene stores no photo, so the card has to come from one
        // stored earlier.
        gallery->collectionView->userDidSelect(0);
        runMainQueueFor(1500);
    }
}

void GalleryShots::noCamera(MapViewController *map)
{
    AddPhotoViewController *screen = openSubmission(map);
    if (!screen)
        return;
    screen->uploadButton->touchUpInside();
    if (auto *chooser = qobject_cast<UIAlertController *>(screen->presentedViewController()))
        chooser->tapAction(localized(QStringLiteral("Take a photo")));
    runMainQueueFor(800);
}

// Differs from an approved sample in two ways: "approve" is "0", and the object name is made from
// this device's identifier and a random number instead of a fixed sample name. Index 0 dates it
// now, later than any sample stored before it.
void GalleryShots::waitingForApproval(MapViewController *map)
{
    const QString device = UIDevice::identifierForVendor().value_or(QString());
    storePhoto(SamplePhotos.constFirst(), 0, PhotoObjectName::make(device, PhotoObjectName::drawRandomNumber()),
               QStringLiteral("0"));
    openGallery(map);
    runMainQueueFor(1500);
}

void GalleryShots::photoLibrary(MapViewController *map)
{
    AddPhotoViewController *screen = openSubmission(map);
    if (!screen)
        return;
    // The folder is set before the chooser is answered, so that the picker opens on the samples.
    // It stays set when this function returns.
    PhotoLibraryFolder::setPath(makeSampleLibrary());
    screen->uploadButton->touchUpInside();
    if (auto *chooser = qobject_cast<UIAlertController *>(screen->presentedViewController()))
        chooser->tapAction(localized(QStringLiteral("Add from Gallery")));
    // The thumbnails are decoded on their own threads.
    runMainQueueFor(1500);
}
