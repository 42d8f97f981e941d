/*
 * Launches the app once and works its photo submission and gallery through the calls a tap would
 * cause, then checks the alerts, the records and the stored files. The app stays up between tests,
 * so init() resets the screen size, the records and the store, and cleanup() closes what is
 * presented and returns to the first screen. A submission test opens the gallery, opens the
 * submission from it, lets pick() enter a text and choose a file, and waits for the closing alert
 * with waitUntilSettled(). Answers arrive through the main queue, so the helpers run it until
 * their condition holds.
 */
#include "app/cli/MapScreenDriver.h"
#include "gallery/AddPhotoBuilder.h"
#include "gallery/AddPhotoViewController.h"
#include "gallery/PhotoViewViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/storage/Storage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "speedometer/MapViewController.h"
#include "support/LaunchedApp.h"
#include "screenkit/StoredNames.h"

#include <QDirIterator>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

namespace {
// Expected at two moments: when upload is tapped with an empty field, and when the field was
// emptied after a file was picked.
const QString DescriptionAlert = QStringLiteral("First enter the short description, where is the picture from and which country?");

DatabaseReference live()
{
    return Database::database()->reference().child(DatabaseNames::Gallery);
}

// The optional becomes set even when the snapshot holds no value, so the wait also ends for an
// empty gallery. No records and no answer in time both give an empty map.
QVariantMap readLive()
{
    std::optional<QVariant> value;
    live().observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) { value = snapshot.value(); });
    runMainQueueUntil([&] { return value.has_value(); });
    return value.value_or(QVariant()).toMap();
}

// Returns true as soon as the write is answered, whether or not an error came with it. The tests
// then read the records or the screen for the effect.
bool setValue(const DatabaseReference &reference, const QVariant &value)
{
    bool done = false;
    reference.setValue(value, [&](std::optional<DatabaseError>) { done = true; });
    return runMainQueueUntil([&] { return done; });
}

// Gives paths relative to the store, such as "images/name.jpg". A store folder that does not
// exist, as after init(), gives an empty list.
QStringList storedObjects()
{
    QStringList names;
    QDirIterator files(Storage::embeddedFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << QDir(Storage::embeddedFolder()).relativeFilePath(files.next());
    return names;
}

// Null when nothing is presented and also when something other than an alert is, such as the image
// picker.
UIAlertController *alertOn(UIViewController *screen)
{
    return qobject_cast<UIAlertController *>(screen->presentedViewController());
}

// Marks the cancel action with a suffix, as in "Cancel/cancel", so that one comparison of lists
// covers titles, order and style.
QStringList actionTitles(UIAlertController *alert)
{
    QStringList titles;
    for (UIAlertAction *action : alert->actions())
        titles << action->title() + (action->style() == UIAlertAction::Style::Cancel ? "/cancel" : "");
    return titles;
}
}

// The photo submission and the gallery, driven as a user would on the launched app.
class PhotoScreensTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onlyAnEmptyDescriptionIsRefused_data();
    void onlyAnEmptyDescriptionIsRefused();
    void chooserStyleFollowsTheIdiom_data();
    void chooserStyleFollowsTheIdiom();
    void submissionStoresRecordAndWaitsForApproval();
    void failedSubmissionIsShownAndKeepsTheScreen_data();
    void failedSubmissionIsShownAndKeepsTheScreen();
    void emptiedDescriptionRemovesTheUpload();
    void fileThatIsNoPictureUploadsNothing();
    void itemsAreTwoColumnsOfFixedHeight();
    void viewerOpensAndCloses();
    void emptyGallerySaysHowToAddAPhoto();
    void takingAPhotoWithoutACameraSaysSo();

private:
    PhotoViewViewController *openGallery();
    AddPhotoViewController *openSubmission(PhotoViewViewController *gallery);
    void pick(AddPhotoViewController *screen, const QString &description, const QString &file);
    bool waitUntilSettled(AddPhotoViewController *screen, PhotoViewViewController *gallery);
    QString writePicture(const QString &name);

    LaunchedApp m_app;
    // Both pointers are taken from the launched app in initTestCase() and are not deleted here.
    UINavigationController *m_navigation = nullptr;
    MapViewController *m_map = nullptr;
};

// Runs once before the tests. If a check fails here, Qt Test runs none of them, so the tests use
// the two pointers without checking them.
void PhotoScreensTest::initTestCase()
{
    QVERIFY(m_app.launch());
    m_map = m_app.map;
    m_navigation = m_app.navigation();
    QVERIFY(m_navigation);
}

void PhotoScreensTest::init()
{
    // Back to a phone in portrait, because some tests set other sizes on the shared screen.
    UIScreen::mainScreen().setBounds({0, 0, 390, 844});
    // Writes an empty value over the whole gallery node to clear the records of the previous test.
    QVERIFY(setValue(live(), QVariant()));
    // Also removes the plain file that a failing upload row leaves in place of the images folder.
    // A folder that is already gone is no error.
    QDir(Storage::embeddedFolder()).removeRecursively();
}

void PhotoScreensTest::cleanup()
{
    // Dismisses first, while the screen that presents the alert is still on top; after the pops
    // below it could no longer be found this way.
    if (UIViewController *top = m_navigation->topViewController(); top && top->presentedViewController())
        top->dismissViewControllerAnimated(false);
    // Stops at one screen, the root that the next openGallery() starts from.
    while (m_navigation->viewControllers().size() > 1)
        m_navigation->popViewControllerAnimated(false);
    // Lets work queued by the closing run before the next test begins.
    runMainQueueFor(50);
}

// Waits for the gallery to be on top and its loading overlay to be gone, so callers start from
// loaded records. After a timeout it returns the last thing seen, which is null if another screen
// was on top.
PhotoViewViewController *PhotoScreensTest::openGallery()
{
    m_map->photoButton->touchUpInside();
    PhotoViewViewController *gallery = nullptr;
    runMainQueueUntil([&] {
        gallery = qobject_cast<PhotoViewViewController *>(m_navigation->topViewController());
        return gallery && !loadingOverlay(gallery);
    });
    return gallery;
}

// Looks at the top screen without waiting, so the push has to be done when the tap returns. Null
// means that another screen is on top.
AddPhotoViewController *PhotoScreensTest::openSubmission(PhotoViewViewController *gallery)
{
    gallery->addButton->touchUpInside();
    auto *screen = qobject_cast<AddPhotoViewController *>(m_navigation->topViewController());
    // A view is built when it is first needed; loading it here lets callers use the text field and
    // the button at once.
    if (screen)
        screen->loadViewIfNeeded();
    return screen;
}

// Goes from the description to the chosen file and returns without waiting for the submission,
// which leaves the caller time to change the screen first. It returns nothing because QVERIFY
// leaves a function with a plain return.
void PhotoScreensTest::pick(AddPhotoViewController *screen, const QString &description, const QString &file)
{
    // The text comes before the tap, since an empty field brings up the refusal and not the choice
    // of sources.
    screen->imageDescTextFiled->setText(description);
    screen->uploadButton->touchUpInside();
    UIAlertController *chooser = alertOn(screen);
    QVERIFY(chooser);
    QVERIFY(chooser->tapAction("Add from Gallery"));
    // The picker takes the chooser's place only after the main queue has run, so it is waited for
    // and then fetched again.
    QVERIFY(runMainQueueUntil([&] { return qobject_cast<UIImagePickerController *>(screen->presentedViewController()); }));
    qobject_cast<UIImagePickerController *>(screen->presentedViewController())->userDidPickFile(QUrl::fromLocalFile(file));
}

// Until the submission has ended in an alert, over the gallery or over the screen.
bool PhotoScreensTest::waitUntilSettled(AddPhotoViewController *screen, PhotoViewViewController *gallery)
{
    // A successful submission takes its screen away, possibly while this wait is running. The
    // QPointer turns null when the screen is destroyed, so the condition does not touch a deleted
    // object.
    QPointer<AddPhotoViewController> submission(screen);
    return runMainQueueUntil([&] {
        // An alert over the submission counts once its loading overlay is gone, while an alert
        // over the gallery is enough by itself.
        return alertOn(gallery) || (submission && !loadingOverlay(submission) && alertOn(submission));
    }, 10000);
}

// The format follows from the name's suffix. The size of 40 x 30 is checked again on the stored
// picture.
QString PhotoScreensTest::writePicture(const QString &name)
{
    const QString file = QDir(m_app.data.path()).filePath(name);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(file);
    return file;
}

void PhotoScreensTest::onlyAnEmptyDescriptionIsRefused_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    // Blanks count as a description: the field is compared with an empty text and not trimmed
    // first.
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("text") << "Old bridge, Mostar" << false;
}

void PhotoScreensTest::onlyAnEmptyDescriptionIsRefused()
{
    QFETCH(QString, description);
    QFETCH(bool, refused);
    AddPhotoViewController *screen = openSubmission(openGallery());
    QVERIFY(screen);
    screen->imageDescTextFiled->setText(description);
    screen->uploadButton->touchUpInside();
    UIAlertController *shown = alertOn(screen);
    QVERIFY(shown);
    // Both outcomes present an alert, so the texts tell them apart: the refusal is titled "Alert",
    // while the chooser says "Select" and has no title.
    QCOMPARE(shown->message(), refused ? DescriptionAlert : QString("Select"));
    QCOMPARE(shown->title(), refused ? QString("Alert") : QString());
}

// A phone in landscape is 844 wide and a tablet in portrait 768, so the width alone cannot decide.
// Their shorter sides, 390 and 768, do keep the two apart.
void PhotoScreensTest::chooserStyleFollowsTheIdiom_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<bool>("actionSheet");
    QTest::newRow("phone") << QSizeF(390, 844) << true;
    QTest::newRow("phone in landscape") << QSizeF(844, 390) << true;
    QTest::newRow("tablet") << QSizeF(768, 1024) << false;
    QTest::newRow("tablet in landscape") << QSizeF(1366, 1024) << false;
}

void PhotoScreensTest::chooserStyleFollowsTheIdiom()
{
    QFETCH(QSizeF, screen);
    QFETCH(bool, actionSheet);
    // Set before the screens are opened, so that they are built for this size.
    UIScreen::mainScreen().setBounds({QPointF(), screen});
    AddPhotoViewController *submission = openSubmission(openGallery());
    submission->imageDescTextFiled->setText("Harbour");
    submission->uploadButton->touchUpInside();
    UIAlertController *chooser = alertOn(submission);
    QVERIFY(chooser);
    QCOMPARE(chooser->isActionSheet(), actionSheet);
    // Checks the order of the sources as well, and that "Cancel" is the one action with the cancel
    // style.
    QCOMPARE(actionTitles(chooser), QStringList({"Take a photo", "Add from Gallery", "Cancel/cancel"}));
}

void PhotoScreensTest::submissionStoresRecordAndWaitsForApproval()
{
    PhotoViewViewController *gallery = openGallery();
    // An approved record that is already there shows later that the submission adds a record
    // without replacing one, and gives the new photo something to be sorted before.
    QVERIFY(setValue(live().child("older"), QVariantMap{{"time", "01.01.2020 10:00"}, {"approve", "1"},
                                                         {"message", "older"}, {"URL", ""}}));
    QVERIFY(runMainQueueUntil([&] { return gallery->liveValue.size() == 1; }));
    AddPhotoViewController *screen = openSubmission(gallery);
    // The blanks around the text are deliberate input: the record has to hold them unchanged.
    pick(screen, " Galata tower ", writePicture("tower.png"));
    QVERIFY(waitUntilSettled(screen, gallery));

    UIAlertController *success = alertOn(gallery);
    QVERIFY(success);
    QCOMPARE(success->title(), QString("Success"));
    // The submission has closed itself, and its success alert lies over the gallery.
    QCOMPARE(m_navigation->topViewController(), gallery);

    const QVariantMap records = readLive();
    QCOMPARE(records.size(), 2);
    // The map is sorted by key and the new key is not known beforehand. With two records, the new
    // one is at whichever end "older" is not.
    const QString key = records.firstKey() == "older" ? records.lastKey() : records.firstKey();
    const QVariantMap stored = records.value(key).toMap();
    // The keys come sorted with capitals before small letters, which puts "URL" first.
    QCOMPARE(stored.keys(), QStringList({"URL", "approve", "message", "time"}));
    // The values are all texts, including the approval, which is "0" and not a number or a bool.
    for (const QVariant &value : stored)
        QCOMPARE(value.typeId(), QMetaType::QString);
    QCOMPARE(stored.value("approve"), QVariant("0"));
    QCOMPARE(stored.value("message"), QVariant(" Galata tower "));
    QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$").match(stored.value("time").toString()).hasMatch());
    const QStringList objects = storedObjects();
    QCOMPARE(objects.size(), 1);
    // Expects 36 capital hex digits or hyphens, then " + " and a number of one to seven digits
    // without leading zeros: 0 and 1234567 match, 007 does not.
    QVERIFY2(QRegularExpression("^images/[0-9A-F-]{36} \\+ (0|[1-9]\\d{0,6})\\.jpg$").match(objects.first()).hasMatch(),
             qPrintable(objects.first()));
    const QUrl url(stored.value("URL").toString());
    // The picked file was a PNG, so the submission encodes it again as JPEG and keeps its size in
    // pixels.
    QCOMPARE(QImageReader(url.toLocalFile()).format(), QByteArray("jpeg"));
    QCOMPARE(QImageReader(url.toLocalFile()).size(), QSize(40, 30));

    // Pending: not shown, but counted as this device's photo waiting; one another device sent
    // is not. Approved by a moderator: shown at once, newest first, and no longer waiting.
    QCOMPARE(gallery->liveValue.size(), 1);
    QVERIFY(!gallery->waitingLabel->isHidden());
    QCOMPARE(gallery->waitingLabel->text(), QString("Your photo is waiting for approval."));
    // Takes the stored address and changes the part that identifies the sender's picture. The
    // label has to go on speaking of one photo, as this record is not from this device.
    QVERIFY(setValue(live().child("other device"),
                     QVariantMap{{"time", "01.01.2020 11:00"},
                                 {"approve", "0"},
                                 {"message", "theirs"},
                                 {"URL", url.toString().replace(QRegularExpression("images/[0-9A-F-]{36}"),
                                                                "images/00000000-0000-0000-0000-000000000000")}}));
    // Nothing is expected to change, so there is no condition to wait for; 100 ms give an unwanted
    // update time to appear.
    runMainQueueFor(100);
    QCOMPARE(gallery->waitingLabel->text(), QString("Your photo is waiting for approval."));
    // Writes the one field that a moderator changes and leaves the rest of the record alone.
    QVERIFY(setValue(live().child(key).child("approve"), "1"));
    QVERIFY(runMainQueueUntil([&] { return gallery->liveValue.size() == 2; }));
    // The new photo carries the current time and the other record one from 2020, so newest first
    // puts it at the front.
    QCOMPARE(gallery->liveValue.first().message, QString(" Galata tower "));
    QVERIFY(gallery->waitingLabel->isHidden());
}

void PhotoScreensTest::failedSubmissionIsShownAndKeepsTheScreen_data()
{
    QTest::addColumn<bool>("uploadFails");
    QTest::newRow("upload") << true;
    QTest::newRow("record write") << false;
}

// The upload comes before the record, so the two rows fail at successive steps. Either way the
// user has to get the same message, keep the screen and the text, and leave no record in the
// gallery.
void PhotoScreensTest::failedSubmissionIsShownAndKeepsTheScreen()
{
    QFETCH(bool, uploadFails);
    PhotoViewViewController *gallery = openGallery();
    AddPhotoViewController *screen = nullptr;
    if (uploadFails) {
        // A file where the images folder should be: the store cannot write the upload.
        QDir().mkpath(Storage::embeddedFolder());
        QFile blocker(QDir(Storage::embeddedFolder()).filePath("images"));
        // Opening for writing creates the file, which is all that is needed to keep a folder of
        // that name from being made.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        screen = openSubmission(gallery);
    } else {
        // An address that names no database this build speaks to fails every write.
        screen = AddPhotoBuilder::make("ftp://photos.example.invalid/");
        m_navigation->pushViewController(screen, false);
    }
    pick(screen, "Harbour", writePicture("harbour.png"));
    QVERIFY(waitUntilSettled(screen, gallery));

    UIAlertController *failure = alertOn(screen);
    QVERIFY(failure);
    QVERIFY(failure->message().startsWith("Your photo could not be sent."));
    QCOMPARE(m_navigation->topViewController(), screen);
    QCOMPARE(loadingOverlay(screen), nullptr);
    QCOMPARE(screen->imageDescTextFiled->text(), QString("Harbour"));
    QVERIFY(readLive().isEmpty());
    // The screen is usable again: the next tap offers the sources.
    failure->tapAction("Ok");
    // The alert has to be gone before the next tap, or the check after it could find the old one.
    QVERIFY(runMainQueueUntil([&] { return !screen->presentedViewController(); }));
    screen->uploadButton->touchUpInside();
    QVERIFY(alertOn(screen));
    QCOMPARE(alertOn(screen)->message(), QString("Select"));
}

void PhotoScreensTest::emptiedDescriptionRemovesTheUpload()
{
    PhotoViewViewController *gallery = openGallery();
    AddPhotoViewController *screen = openSubmission(gallery);
    pick(screen, "Harbour", writePicture("harbour.png"));
    // Emptied after the file was picked but before the main queue runs on, so the description that
    // passed at the tap is missing when the record is due.
    screen->imageDescTextFiled->setText(QString());
    QVERIFY(waitUntilSettled(screen, gallery));

    QCOMPARE(alertOn(screen)->message(), DescriptionAlert);
    QVERIFY(readLive().isEmpty());
    // The alert can appear before the upload has been removed from the store, so the empty store
    // is waited for.
    QVERIFY(runMainQueueUntil([] { return storedObjects().isEmpty(); }));
}

void PhotoScreensTest::fileThatIsNoPictureUploadsNothing()
{
    // The name ends in .png while the content is text, so the refusal has to come from reading the
    // file.
    const QString file = QDir(m_app.data.path()).filePath("notes.png");
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    PhotoViewViewController *gallery = openGallery();
    AddPhotoViewController *screen = openSubmission(gallery);
    pick(screen, "Harbour", file);
    QVERIFY(waitUntilSettled(screen, gallery));
    QVERIFY(alertOn(screen)->message().startsWith("Your photo could not be sent."));
    // Gives a stray upload or record time to arrive before the store and the gallery are checked
    // for being empty.
    runMainQueueFor(100);
    QVERIFY(storedObjects().isEmpty());
    QVERIFY(readLive().isEmpty());
}

void PhotoScreensTest::itemsAreTwoColumnsOfFixedHeight()
{
    UIScreen::mainScreen().setBounds({0, 0, 375, 667});
    PhotoViewViewController *gallery = openGallery();
    // Two items of 162.5 take 325 of the 375 points, which leaves 50 for margins and the gap.
    // Items 0 and 7 get the same size although the gallery is empty, so it depends on neither
    // index nor content.
    QCOMPARE(gallery->sizeForItem(gallery->collectionView, 0), QSizeF(162.5, 230));
    QCOMPARE(gallery->sizeForItem(gallery->collectionView, 7), QSizeF(162.5, 230));
}

void PhotoScreensTest::viewerOpensAndCloses()
{
    PhotoViewViewController *gallery = openGallery();
    // The viewer has to open whether or not the picture has arrived, so the test waits for the
    // record and not for a load.
    QVERIFY(setValue(live().child("a"), QVariantMap{{"time", "01.01.2020 10:00"}, {"approve", "1"},
                                                     {"message", "still loading"}, {"URL", "https://127.0.0.1:9/x.png"}}));
    QVERIFY(runMainQueueUntil([&] { return gallery->liveValue.size() == 1; }));
    // The gallery has subviews of its own, so the viewer is recognised by the count going up by
    // one and back.
    const qsizetype before = gallery->view()->subviews().size();
    gallery->collectionView->userDidSelect(0);
    QCOMPARE(gallery->view()->subviews().size(), before + 1);
    // A newly added subview is the last in the list and lies on top of the others.
    auto *viewer = qobject_cast<UIImageView *>(gallery->view()->subviews().last());
    QVERIFY(viewer);
    QCOMPARE(viewer->frame(), UIScreen::mainScreen().bounds());
    QCOMPARE(viewer->backgroundColor(), QColor(Qt::black));
    QCOMPARE(viewer->contentMode(), int(UIImageView::ScaleAspectFit));
    QVERIFY(viewer->isUserInteractionEnabled());
    QCOMPARE(viewer->gestureRecognizers().size(), 1);
    // One tap closes the viewer, and the count is checked without running the main queue, so the
    // removal has to be immediate.
    viewer->rendererDidTap();
    QCOMPARE(gallery->view()->subviews().size(), before);
}

// An empty gallery is not a blank page: it says no photo is approved yet and how to add one;
// the message goes when a photo is approved.
void PhotoScreensTest::emptyGallerySaysHowToAddAPhoto()
{
    PhotoViewViewController *gallery = openGallery();
    UIView *message = gallery->collectionView->backgroundView();
    QVERIFY(message);
    // The labels are found by object name at any depth below the message, so these two names have
    // to stay as they are.
    auto *title = message->findChild<UILabel *>("emptyTitle");
    auto *text = message->findChild<UILabel *>("emptyMessage");
    QVERIFY(title && text);
    QCOMPARE(title->text(), QString("No photos yet"));
    // Compares only the beginning, since the message goes on after these words.
    QVERIFY2(text->text().startsWith("No photo has been approved yet. Tap + to send a photo"),
             qPrintable(text->text()));
    QVERIFY(gallery->waitingLabel->isHidden());

    QVERIFY(setValue(live().child("a"),
                     QVariantMap{{"time", "01.01.2020 10:00"}, {"approve", "1"}, {"message", "first"}, {"URL", ""}}));
    QVERIFY(runMainQueueUntil([&] { return gallery->liveValue.size() == 1; }));
    // The background view has to be taken away, not just hidden, once a photo is shown.
    QCOMPARE(gallery->collectionView->backgroundView(), nullptr);
}

void PhotoScreensTest::takingAPhotoWithoutACameraSaysSo()
{
    // With a camera present the picker would open and no alert would come, so the test is skipped
    // there and does not fail.
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::Camera))
        QSKIP("this machine has a camera");
    AddPhotoViewController *screen = openSubmission(openGallery());
    screen->imageDescTextFiled->setText("Bridge");
    screen->uploadButton->touchUpInside();
    QVERIFY(alertOn(screen)->tapAction("Take a photo"));
    // The chooser is an alert too and may still be up for a moment, so the title has to be
    // compared and not just the presence of an alert.
    QVERIFY(runMainQueueUntil([&] { return alertOn(screen) && alertOn(screen)->title() == "No Camera"; }));
    QVERIFY(alertOn(screen)->message().startsWith("No camera was found."));
}

// The launched app shows real screens, so this test needs a GUI application and not just an event
// loop.
QTEST_MAIN(PhotoScreensTest)
#include "test_photo_screens.moc"
