/*
 * Drives view controllers, alerts, text fields, scrolling and the share sheet through the methods
 * a user's taps and keys would reach, and checks the state they end in. A UIWindow hosts the
 * screens where visibility, resizing, keys or platform prompts matter; elsewhere a bare controller
 * does the presenting. Action handlers and completions arrive over the main queue, so the tests
 * run it until a result is there, or for a fixed time where nothing may come.
 */
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "support/TestDataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Counts its lifecycle calls.
class ProbeViewController : public UIViewController
{
    Q_OBJECT
public:
    using UIViewController::UIViewController;
    int loads = 0;
    int appearances = 0;
    // Stays invalid (-1 x -1) until a resize arrives, so a comparison with a real size fails when
    // none did.
    QSizeF lastSize;
    void viewDidLoad() override { ++loads; }
    void viewWillAppear(bool) override { ++appearances; }
    void viewWillTransitionToSize(const QSizeF &size) override { lastSize = size; }
};

// A class apart from ProbeViewController, so the storyboard test can register a scene that is not
// of the class asked for.
class OtherViewController : public UIViewController
{
    Q_OBJECT
public:
    using UIViewController::UIViewController;
};

// Runs the main queue for a fixed time, for places with no condition to wait on.
void settle()
{
    runMainQueueFor(400);
}

// A button as plain data: the data function cannot make the real action, because its handler
// captures a local of the test that runs later.
struct ActionSpec
{
    QString title;
    UIAlertAction::Style style;
};
}
// Lets a list of these be a test data column. It stands outside the unnamed namespace because the
// macro specializes a Qt template.
Q_DECLARE_METATYPE(ActionSpec)

class UIKitTest : public QObject
{
    Q_OBJECT

private slots:
    void viewLoadsOnceAndAppearsOnEveryReturn();
    void alertRunsTheTappedActionAfterClosing();
    void presentingTwiceIsRefused();
    void platformPromptsShowOverTheAppAndRefuseItNothing();
    // QtTest calls the _data slot to fill a table, then the slot without that suffix once for each
    // row.
    void textFieldsRefuseEveryEditAction_data();
    void textFieldsRefuseEveryEditAction();
    void windowResizeReachesVisibleScreens();
    void pinnedSubviewsFollowTheirSuperview();
    void scrollsTheCodeAsksForEndOnceUnlessInterrupted();
    void storyboardStopsOnMissingOrMistypedScene();
    // Its test is declared further down; QtTest pairs the two by name, not by position.
    void shareSheetSavesThePictureWhereTheUserChose_data();
    void shareSheetCancelledSaveClosesTheSheet();
    void alertAnswersEnterAndEscape_data();
    void alertAnswersEnterAndEscape();
    void keysReachOnlyTheControllerInFront();

    void shareSheetSavesThePictureWhereTheUserChose();
    void shareSheetKeepsAFailedSaveOpenWithTheReason();
    void shareSheetSavesAnAddedFileAsItsOwnKind();
};

// The root's appearances go 1 when the window shows, 2 after the pop, 3 after the full-screen
// screen closes, and stay 3 after the alert, while its loads stay 1 throughout.
void UIKitTest::viewLoadsOnceAndAppearsOnEveryReturn()
{
    auto *root = new ProbeViewController;
    UIWindow window(QSizeF(390, 844));
    auto *navigation = new UINavigationController(root);
    window.setRootViewController(navigation);
    // Being placed in a window is not enough to load the view; that waits until the window is made
    // visible.
    QCOMPARE(root->loads, 0);
    window.makeKeyAndVisible();
    QCOMPARE(root->loads, 1);
    QCOMPARE(root->appearances, 1);

    auto *pushed = new ProbeViewController;
    navigation->pushViewController(pushed, true);
    QCOMPARE(pushed->appearances, 1);
    QCOMPARE(navigation->popViewControllerAnimated(true), pushed);
    QCOMPARE(root->appearances, 2);

    // A full-screen presentation hides the presenter; an alert does not.
    auto *modal = new ProbeViewController;
    modal->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    root->presentViewController(modal, true);
    modal->dismissViewControllerAnimated(true);
    QCOMPARE(root->appearances, 3);
    // Gives whatever the dismissal left on the main queue time to run before root presents again.
    settle();
    root->presentViewController(new UIAlertController(QStringLiteral("t"), QString(), UIAlertController::Style::Alert), true);
    // Here the presenter is asked to dismiss what it shows; the full-screen screen above was asked
    // to dismiss itself. Both ways must work.
    root->dismissViewControllerAnimated(true);
    QCOMPARE(root->appearances, 3);
    QCOMPARE(root->loads, 1);
}

// A tap closes the alert and leaves the action's handler to the main queue, so a handler finds the
// presenter free, for instance to present something else.
void UIKitTest::alertRunsTheTappedActionAfterClosing()
{
    UIViewController presenter;
    auto *alert = new UIAlertController(QStringLiteral("Alert"), QStringLiteral("m"), UIAlertController::Style::Alert);
    QStringList ran;
    bool closedWhenRun = false;
    alert->addAction(new UIAlertAction(QStringLiteral("Yes"), UIAlertAction::Style::Default, [&](UIAlertAction *) {
        ran << QStringLiteral("Yes");
        // Noted inside the handler: checked afterwards, it would not show whether the alert closed
        // before or after the handler ran.
        closedWhenRun = presenter.presentedViewController() == nullptr;
    }));
    alert->addAction(new UIAlertAction(QStringLiteral("No"), UIAlertAction::Style::Cancel));
    presenter.presentViewController(alert, true);
    QCOMPARE(presenter.presentedViewController(), alert);

    QVERIFY(alert->tapAction(QStringLiteral("Yes")));
    QVERIFY(!alert->tapAction(QStringLiteral("No")));  // an answered alert takes no second answer
    // Nothing has run the main queue since the tap, so the handler must still be waiting.
    QVERIFY(ran.isEmpty());
    QVERIFY(runMainQueueUntil([&] { return !ran.isEmpty(); }));
    QCOMPARE(ran, QStringList{QStringLiteral("Yes")});
    QVERIFY(closedWhenRun);
}

void UIKitTest::presentingTwiceIsRefused()
{
    UIViewController presenter;
    auto *first = new UIViewController;
    presenter.presentViewController(first, false);
    // Has to come before the call that logs. It also makes the test fail when the warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already presenting")));
    // Built with the presenter as its parent, so it has an owner although the presentation is
    // refused.
    presenter.presentViewController(new UIViewController(&presenter), false);
    QCOMPARE(presenter.presentedViewController(), first);
    QCOMPARE(presenter.topMostPresented(), first);
}

// Prompts wait in a line of the window's own, apart from what the app's controllers present. The
// front goes from review to location to the app's dialog.
void UIKitTest::platformPromptsShowOverTheAppAndRefuseItNothing()
{
    UIWindow window(QSizeF(390, 844));
    auto *app = new UIViewController;
    window.setRootViewController(app);
    window.makeKeyAndVisible();
    auto *review = new UIAlertController(QStringLiteral("Review"), QString(), UIAlertController::Style::Alert);
    review->addAction(new UIAlertAction(QStringLiteral("Not Now"), UIAlertAction::Style::Cancel));
    auto *location = new UIAlertController(QStringLiteral("Location"), QString(), UIAlertController::Style::Alert);
    location->addAction(new UIAlertAction(QStringLiteral("Allow"), UIAlertAction::Style::Default));
    window.presentPlatformPrompt(review);
    window.presentPlatformPrompt(location);

    // The app's dialog is presented beneath the prompt, not refused.
    auto *dialog = new UIAlertController(QStringLiteral("Record"), QString(), UIAlertController::Style::Alert);
    app->presentViewController(dialog, true);
    QCOMPARE(app->presentedViewController(), dialog);
    // The app sees its dialog as presented while the window still has the prompt in front; both
    // hold at once.
    QCOMPARE(window.topMostController(), review);

    // One prompt at a time, in the order asked; the app's dialog comes after the last.
    QVERIFY(review->tapAction(QStringLiteral("Not Now")));
    // The main queue is not run between the taps, so the next in line must come forward within
    // tapAction itself.
    QCOMPARE(window.topMostController(), location);
    QVERIFY(location->tapAction(QStringLiteral("Allow")));
    QCOMPARE(window.topMostController(), dialog);
}

void UIKitTest::textFieldsRefuseEveryEditAction_data()
{
    // One row for each action, so a field that accepts one is reported under that action's name
    // and the others are still tried.
    QTest::addColumn<QString>("action");
    for (const char *action : {"cut:", "copy:", "paste:", "select:", "selectAll:", "delete:"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

void UIKitTest::textFieldsRefuseEveryEditAction()
{
    QFETCH(QString, action);
    UITextField field;
    QVERIFY(!field.canPerformAction(action));
}

void UIKitTest::windowResizeReachesVisibleScreens()
{
    auto *root = new ProbeViewController;
    UIWindow window(QSizeF(390, 844));
    window.setRootViewController(new UINavigationController(root));
    window.makeKeyAndVisible();
    // The sides are swapped as by a rotation. The root is inside a navigation controller, which
    // has to pass the size on.
    window.rendererDidResize(844, 390);
    QCOMPARE(root->lastSize, QSizeF(844, 390));
}

void UIKitTest::storyboardStopsOnMissingOrMistypedScene()
{
    // Stands first because it installs the handler that turns a packaging fault into a
    // std::runtime_error; the catches below depend on it.
    TestDataDirectory data;
    // The scene's identifier says one class and its factory makes another. The first attempt below
    // asks for an identifier that is not registered, the second for this one.
    UIStoryboard::registerScene(QStringLiteral("Probe"), QStringLiteral("ProbeViewController"),
                                [] { return new OtherViewController; });
    try {
        UIStoryboard(QStringLiteral("Probe")).instantiateViewController(QStringLiteral("Missing"));
        QFAIL("a missing scene must stop");
    } catch (const std::runtime_error &stop) {
        // The message has to name both the scene and the storyboard, in quotes, so that the faulty
        // entry can be found.
        QVERIFY(QString::fromUtf8(stop.what()).contains(QStringLiteral("\"Missing\"")));
        QVERIFY(QString::fromUtf8(stop.what()).contains(QStringLiteral("\"Probe\"")));
    }
    try {
        // The identifier is found this time; it is the class given as template argument that does
        // not fit. The message must name the class that was really made.
        UIStoryboard(QStringLiteral("Probe")).instantiate<ProbeViewController>(QStringLiteral("ProbeViewController"));
        QFAIL("a scene of another class must stop");
    } catch (const std::runtime_error &stop) {
        QVERIFY(QString::fromUtf8(stop.what()).contains(QStringLiteral("OtherViewController")));
    }
}

// The suffix is added only when it is lacking: "route" becomes "route.png", while "route.png" does
// not become "route.png.png".
void UIKitTest::shareSheetSavesThePictureWhereTheUserChose_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("savedName");
    QTest::newRow("as typed") << "route.png" << "route.png";
    QTest::newRow("png added without suffix") << "route" << "route.png";
}

void UIKitTest::shareSheetSavesThePictureWhereTheUserChose()
{
    QFETCH(QString, chosenName);
    QFETCH(QString, savedName);
    QTemporaryDir folder;
    // Sides of different length, so the size read back at the end also tells width from height.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    UIViewController presenter;
    auto *sheet = new UIActivityViewController(picture, QString());
    // Empty until the completion runs, which keeps "not called yet" apart from "called with
    // false".
    std::optional<std::pair<QString, bool>> outcome;
    sheet->setCompletion([&](const QString &activity, bool completed) { outcome = {activity, completed}; });
    presenter.presentViewController(sheet, false);

    QVERIFY(sheet->suggestedSaveFile().fileName().endsWith(QStringLiteral(".png")));
    // Choosing the activity only opens the choice of a place; the picture is written once a
    // location is given.
    sheet->userDidChoose(QStringLiteral("Save Image"));
    QVERIFY(sheet->choosingSaveLocation());
    QCOMPARE(sheet->saveTitle(), QStringLiteral("Save Image"));
    QCOMPARE(sheet->saveFilterName(), QStringLiteral("PNG pictures"));
    // Chosen a second time while the place is still being asked for: this must not disturb the
    // save that follows.
    sheet->userDidChoose(QStringLiteral("Save Image"));
    sheet->userDidChooseSaveLocation(QUrl::fromLocalFile(folder.filePath(chosenName)));
    QVERIFY(runMainQueueUntil([&] { return outcome.has_value(); }));
    QCOMPARE(*outcome, std::make_pair(QStringLiteral("Save Image"), true));
    // A file that is missing or unreadable gives a null image of size 0 x 0, so this also proves
    // that a valid picture was written under the expected name.
    QCOMPARE(QImage(folder.filePath(savedName)).size(), picture.size());
}

// Both targets are tried on the same sheet, so the second round also shows that a sheet works on
// after a failed save.
void UIKitTest::shareSheetKeepsAFailedSaveOpenWithTheReason()
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("kept.png"));
    QFile file(existing);
    // The text is 7 bytes long; the size is compared again at the end to show that the failed save
    // left the file alone.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    file.close();
    const QString directory = folder.filePath(QStringLiteral("folder.png"));
    QVERIFY(QDir().mkdir(directory));

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    UIViewController presenter;
    auto *sheet = new UIActivityViewController(picture, QString());
    bool finished = false;
    sheet->setCompletion([&](const QString &, bool) { finished = true; });
    presenter.presentViewController(sheet, false);
    // Below a file, and over a folder: neither can be written, whoever runs the test.
    for (const QString &target : {existing + QStringLiteral("/new.png"), directory}) {
        // A failure ends the choice of a place but not the sheet, so the activity must be chosen
        // anew for each target.
        sheet->userDidChoose(QStringLiteral("Save Image"));
        sheet->userDidChooseSaveLocation(QUrl::fromLocalFile(target));
        QVERIFY(sheet->saveError().startsWith(QStringLiteral("The picture could not be saved to ")));
        QVERIFY(sheet->saveError().contains(QDir::toNativeSeparators(target)));
        QVERIFY(!sheet->choosingSaveLocation());
    }
    // A completion would come over the main queue, so it gets time to arrive before its absence is
    // checked.
    runMainQueueFor(50);
    QVERIFY(!finished);
    QCOMPARE(presenter.presentedViewController(), sheet);
    QCOMPARE(QFile(existing).size(), 7);
    QVERIFY(QFileInfo(directory).isDir());
}

// The frame is worked out again whenever the superview's frame changes, not just once when the
// view is added.
void UIKitTest::pinnedSubviewsFollowTheirSuperview()
{
    UIView root;
    root.setFrame(QRectF(0, 0, 390, 844));
    auto *image = new UIView;
    // Pinned before it has a superview, so the margins must be kept until it is added. The last
    // margin is the bottom one: heights 844, 390 and 150 leave 644, 190 and, as 150 - 200 is below
    // zero, 0.
    image->pinEdgesToSuperview(QMarginsF(0, 0, 0, 200));
    root.addSubview(image);
    QCOMPARE(image->frame(), QRectF(0, 0, 390, 644));
    root.setFrame(QRectF(0, 0, 844, 390));
    QCOMPARE(image->frame(), QRectF(0, 0, 844, 190));
    root.setFrame(QRectF(0, 0, 100, 150));
    QCOMPARE(image->frame().size(), QSizeF(100, 0));  // never a negative size

    // A view inserted at the front stands behind what the scene lays out; added ones over it.
    auto *behind = new UIView;
    root.insertSubview(behind, 0);
    // The inserted view must move only itself behind the scene; the image added earlier stays in
    // the other list.
    QCOMPARE(int(root.subviewsBehindScene().size()), 1);
    QCOMPARE(root.subviewsBehindScene().constFirst().value<UIView *>(), behind);
    QCOMPARE(int(root.subviewsOverScene().size()), 1);
    QCOMPARE(root.subviewsOverScene().constFirst().value<UIView *>(), image);
    // Deleting a view has to take it out of its superview, or the list would keep a dangling
    // pointer.
    delete behind;
    QVERIFY(root.subviewsBehindScene().isEmpty());
}

namespace {
// Counts the steps of a scroll and its reported end separately: an animation makes many of the
// first and one of the second.
struct ScrollSpy : UIScrollViewDelegate
{
    void scrollViewDidScroll(UIScrollView *) override { ++scrolled; }
    void scrollViewDidEndScrollingAnimation(UIScrollView *) override { ++ended; }
    int scrolled = 0;
    int ended = 0;
};
}

void UIKitTest::scrollsTheCodeAsksForEndOnceUnlessInterrupted()
{
    UIScrollView scroll;
    ScrollSpy spy;
    scroll.setDelegate(&spy);
    scroll.setFrame(QRectF(0, 0, 100, 200));
    // The rectangle is as large as the frame, so a single offset shows all of it: x = 200.
    scroll.scrollRectToVisible(QRectF(200, 0, 100, 200), true);
    QCOMPARE(scroll.contentOffset(), QPointF());  // animated: not there at once
    QVERIFY(runMainQueueUntil([&] { return spy.ended == 1; }));
    QCOMPARE(scroll.contentOffset(), QPointF(200, 0));
    // A jump would report one step; more than one shows that the offset moved gradually.
    QVERIFY(spy.scrolled > 1);

    // A touch stops a running animation, which then never reports its end.
    scroll.scrollRectToVisible(QRectF(0, 0, 100, 200), true);
    // Long enough for the animation to get under way; the touch has to come before it ends.
    runMainQueueFor(50);
    scroll.userDidScroll(150, 0);
    // Waits longer than a whole animation, so a leftover step would move the offset from 150 and a
    // late end would raise the count.
    runMainQueueFor(UIScrollView::ScrollAnimationMilliseconds + 100);
    QCOMPARE(scroll.contentOffset(), QPointF(150, 0));
    // The 1 is from the first scroll; the interrupted one added nothing.
    QCOMPARE(spy.ended, 1);
}

// A file offered besides the picture: its own activity, suffix and message; the picture's
// saving is untouched by it.
void UIKitTest::shareSheetSavesAnAddedFileAsItsOwnKind()
{
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    UIViewController presenter;
    auto *sheet = new UIActivityViewController(picture, QString());
    // The suffix is given without its dot and the content as a function that returns the bytes.
    // The last string is the name to suggest, whose slash becomes a hyphen: "Evening ride / coast"
    // gives "Evening ride - coast.gpx".
    sheet->addFile({QStringLiteral("Export GPX"), QStringLiteral("gpx"), QStringLiteral("GPX tracks"),
                    [] { return QByteArray("<gpx/>"); }, QStringLiteral("Evening ride / coast")});
    std::optional<QString> finished;
    sheet->setCompletion([&](const QString &activity, bool) { finished = activity; });
    presenter.presentViewController(sheet, false);
    // The added file's activity takes its place between the two built-in ones.
    QCOMPARE(sheet->activities(), QStringList({"Save Image", "Export GPX", "Copy"}));

    sheet->userDidChoose(QStringLiteral("Export GPX"));
    QVERIFY(sheet->choosingSaveLocation());
    QCOMPARE(sheet->saveTitle(), QStringLiteral("Export GPX"));
    QCOMPARE(sheet->saveFilterName(), QStringLiteral("GPX tracks"));
    // Named after the route (one file name, never a path), in the documents folder.
    QCOMPARE(sheet->suggestedSaveFile().fileName(), QStringLiteral("Evening ride - coast.gpx"));
    // The folder "missing" does not exist and saving does not create it, so the write fails. The
    // message speaks of a file here, of a picture for the image.
    sheet->userDidChooseSaveLocation(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing/route"))));
    QVERIFY(sheet->saveError().startsWith(QStringLiteral("The file could not be saved to ")));
    QVERIFY(!finished);

    // The same sheet is used again after the failure, now with a folder that exists; "route" gets
    // the suffix of this activity and becomes "route.gpx".
    sheet->userDidChoose(QStringLiteral("Export GPX"));
    sheet->userDidChooseSaveLocation(QUrl::fromLocalFile(folder.filePath(QStringLiteral("route"))));
    QVERIFY(runMainQueueUntil([&] { return finished.has_value(); }));
    QCOMPARE(*finished, QStringLiteral("Export GPX"));
    QFile saved(folder.filePath(QStringLiteral("route.gpx")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("<gpx/>"));
}

// Cancel in the save dialog closes the whole flow: the sheet goes too, and nothing is written.
void UIKitTest::shareSheetCancelledSaveClosesTheSheet()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    UIViewController presenter;
    auto *sheet = new UIActivityViewController(picture, QString());
    std::optional<std::pair<QString, bool>> outcome;
    sheet->setCompletion([&](const QString &activity, bool completed) { outcome = {activity, completed}; });
    presenter.presentViewController(sheet, false);
    sheet->userDidChoose(QStringLiteral("Save Image"));
    sheet->userDidCancelSaveLocation();
    QVERIFY(!sheet->choosingSaveLocation());
    // The sheet is gone at once, before the main queue runs; the completion follows over the
    // queue.
    QCOMPARE(presenter.presentedViewController(), nullptr);
    QVERIFY(runMainQueueUntil([&] { return outcome.has_value(); }));
    // A cancelled save reports no activity at all, although "Save Image" had been chosen.
    QCOMPARE(*outcome, std::make_pair(QString(), false));
}

void UIKitTest::alertAnswersEnterAndEscape_data()
{
    using S = UIAlertAction::Style;
    QTest::addColumn<QList<ActionSpec>>("actions");
    // Stored as an int and turned back into a UIKeyInput in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("taken"); // empty: the alert stays
    // The cancelling button is last here and first in the name dialog, so a key's answer must
    // follow from the button's style and not from its position.
    const QList<ActionSpec> confirmation = {{"Yes", S::Default}, {"No", S::Cancel}};
    const QList<ActionSpec> nameDialog = {{"Cancel", S::Cancel}, {"Ok", S::Default}};
    // With a single button there is only one possible answer, so Escape takes it although it is
    // not a cancelling one.
    const QList<ActionSpec> notice = {{"Ok", S::Default}};
    // Three ordinary buttons and no cancelling one: neither key has a clear answer, so the alert
    // must wait for a tap.
    const QList<ActionSpec> choices = {{"Allow Once", S::Default}, {"Allow", S::Default}, {"Don't Allow", S::Default}};
    QTest::newRow("confirmation, Enter") << confirmation << int(UIKeyInput::Enter) << "Yes";
    QTest::newRow("confirmation, Escape") << confirmation << int(UIKeyInput::Escape) << "No";
    QTest::newRow("name dialog, Enter") << nameDialog << int(UIKeyInput::Enter) << "Ok";
    QTest::newRow("name dialog, Escape") << nameDialog << int(UIKeyInput::Escape) << "Cancel";
    QTest::newRow("notice, Escape") << notice << int(UIKeyInput::Escape) << "Ok";
    QTest::newRow("confirmation, Alt+Left") << confirmation << int(UIKeyInput::Back) << "";
    QTest::newRow("three choices, Enter") << choices << int(UIKeyInput::Enter) << "";
    QTest::newRow("three choices, Escape") << choices << int(UIKeyInput::Escape) << "";
}

void UIKitTest::alertAnswersEnterAndEscape()
{
    QFETCH(QList<ActionSpec>, actions);
    QFETCH(int, key);
    QFETCH(QString, taken);
    UIWindow window(QSizeF(390, 844));
    auto *screen = new UIViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto *alert = new UIAlertController(QStringLiteral("Alert"), QString(), UIAlertController::Style::Alert);
    // Set by whichever action runs; when none does, value_or gives the empty string that such rows
    // expect.
    std::optional<QString> ran;
    for (const ActionSpec &spec : actions)
        alert->addAction(
            new UIAlertAction(spec.title, spec.style, [&ran](UIAlertAction *action) { ran = action->title(); }));
    screen->presentViewController(alert, false);

    QCOMPARE(window.pressKey(UIKeyInput(key)), true); // nothing behind the alert gets it
    // A fixed wait and not one for a result, because some rows expect that no action runs.
    runMainQueueFor(400);
    QCOMPARE(ran.value_or(QString()), taken);
    // The alert must be gone exactly when an action was taken, and still be there otherwise.
    QCOMPARE(screen->presentedViewController() == nullptr, !taken.isEmpty());
}

// Escape pops a pushed screen but not the first one; whatever a screen presents takes the key
// first, and a platform prompt stands in front of the app.
void UIKitTest::keysReachOnlyTheControllerInFront()
{
    UIWindow window(QSizeF(390, 844));
    auto *first = new UIViewController;
    auto *navigation = new UINavigationController(first);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    // With only the first screen there is nothing to pop, so the key is reported as not taken.
    QVERIFY(!window.pressKey(UIKeyInput::Escape));
    auto *pushed = new UIViewController;
    navigation->pushViewController(pushed, false);

    auto *alert = new UIAlertController(QStringLiteral("Alert"), QString(), UIAlertController::Style::Alert);
    alert->addAction(new UIAlertAction(QStringLiteral("Ok"), UIAlertAction::Style::Default));
    pushed->presentViewController(alert, false);
    auto *prompt = new UIAlertController(QStringLiteral("Prompt"), QString(), UIAlertController::Style::Alert);
    prompt->addAction(new UIAlertAction(QStringLiteral("Not Now"), UIAlertAction::Style::Cancel));
    // Now the prompt stands before the alert, the alert before the pushed screen, and that before
    // the first one. The keys below must clear them from the front, one at a time.
    window.presentPlatformPrompt(prompt);

    // Answers the prompt through its cancelling button; the same press must not reach the alert,
    // which would also take Escape.
    QVERIFY(window.pressKey(UIKeyInput::Escape));
    QCOMPARE(window.platformPrompt(), nullptr);
    QCOMPARE(pushed->presentedViewController(), alert);
    QVERIFY(window.pressKey(UIKeyInput::Back)); // taken by the alert, which has no use for it
    QCOMPARE(navigation->topViewController(), pushed);
    QVERIFY(window.pressKey(UIKeyInput::Escape));
    QCOMPARE(pushed->presentedViewController(), nullptr);
    // The press that closed the alert is used up by it and must not pop the screen as well.
    QCOMPARE(navigation->topViewController(), pushed);
    // Nothing is in front of the navigation controller any more, so the key the alert had
    // swallowed now pops the screen.
    QVERIFY(window.pressKey(UIKeyInput::Back));
    QCOMPARE(navigation->topViewController(), first);
}

// The classes with Q_OBJECT are defined in this source file and not in a header, so their
// generated code has to be included below.
QTEST_MAIN(UIKitTest)
#include "test_uikit.moc"
