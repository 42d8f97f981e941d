/*
 * Drives the picture browser with real key and mouse events and reads the outcome from three
 * places: the properties of the focused or found items, the folder model, and the delegate. The
 * app window is shown once and stays up for all tests. Around each test, init() builds a fresh
 * picture folder and presents a new picker over the map, and cleanup() takes both away. An answer
 * travels from the picker to the delegate, which stores it and dismisses the picker, so the tests
 * read the model before they pick.
 */
#include "media/PictureLibraryFixture.h"
#include "app/AppContainer.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/picker/PictureFolderModel.h"
#include "platform/media/picker/UIImagePickerController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowRenderer.h"
#include "support/ShownApp.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {
// Hears the picker's answer and closes it, as the photo screen does.
struct RecordingDelegate : UIImagePickerControllerDelegate
{
    void imagePickerControllerDidFinishPicking(UIImagePickerController *picker, const UIImagePickerMediaInfo &info) override
    {
        // The info arrives by reference, so it is copied before the picker is dismissed.
        picked = info;
        picker->dismissViewControllerAnimated(false);
    }
    void imagePickerControllerDidCancel(UIImagePickerController *picker) override
    {
        cancelled = true;
        picker->dismissViewControllerAnimated(false);
    }

    // Empty together with a false cancelled means that no answer has come yet. Assigning {} to the
    // delegate restores that state.
    std::optional<UIImagePickerMediaInfo> picked;
    bool cancelled = false;
};

// The item below `item` whose property `name` is `value`.
QQuickItem *findItem(QQuickItem *item, const char *name, const QVariant &value)
{
    // An item without the property yields an invalid QVariant, which does not equal the value
    // sought, so such items are simply passed over.
    if (item->property(name) == value)
        return item;
    // The search follows visual children, where a view's delegates are found, and goes depth
    // first, so the first match in that order wins. No match gives null.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name, value))
            return found;
    }
    return nullptr;
}
}

// The photo library's picture browser in the offscreen window, used with the keyboard and the
// mouse as a person would: walk folders, type a path, pick, cancel.
class TestPickerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keyboardWalksFoldersAndPicks();
    void tabReachesThePathUpCancelAndTheGrid();
    void typedPathOpensAFolderPicksAFileOrSaysWhy();
    void escapeAndCancelCloseTheWholeFlow();
    void aClickPicksAndADamagedFileIsMarked();

private:
    QQuickWindow *window() const { return m_shown.window(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { m_shown.key(key, modifiers); }
    void type(const QString &text) { m_shown.type(text); }
    // The tests use the result without a null check, so some item in the window must hold the
    // focus when this is called.
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    // Pictures are spoken by their bare file name, but folders carry a prefix, so a folder would
    // have to be asked for as "Folder Holidays".
    QQuickItem *tile(const QString &name) const { return findItem(window()->contentItem(), "spokenName", name); }
    bool waitForAnswer() const;
    PictureFolderModel *library() const { return m_picker->library(); }

    ShownApp m_shown;
    // This refers into m_shown, which therefore has to be declared, and so constructed, before it.
    LaunchedApp &m_app = m_shown.app;
    std::unique_ptr<PictureLibraryFixture> m_library;
    RecordingDelegate m_delegate;
    // library() reads through this pointer, so the tests use the model only while this picker is
    // still up.
    UIImagePickerController *m_picker = nullptr;
};

void TestPickerWindow::initTestCase()
{
    QVERIFY(m_shown.show());
}

void TestPickerWindow::init()
{
    // The folder has to exist before the picker is made, as the tests expect the browser to start
    // in it.
    m_library = std::make_unique<PictureLibraryFixture>();
    // Resetting in place clears the last test's answer and keeps the delegate's address unchanged.
    m_delegate = {};
    m_picker = new UIImagePickerController(UIImagePickerController::SourceType::PhotoLibrary);
    m_picker->setDelegate(&m_delegate);
    m_app.map->presentViewController(m_picker, false);
    ShownApp::settle();
    // A desktop dialog would have no items in this window, and the searches and key presses below
    // would then reach nothing.
    QVERIFY(!m_picker->usesSystemDialog());
}

void TestPickerWindow::cleanup()
{
    // A test that picked or cancelled has already closed the picker through the delegate; one that
    // stopped halfway leaves it up.
    if (m_app.map->presentedViewController())
        m_app.map->dismissViewControllerAnimated(false);
    ShownApp::settle();
    // The folder goes last, once the picker that shows it has been dismissed and the window has
    // settled.
    m_library.reset();
}

bool TestPickerWindow::waitForAnswer() const
{
    // A picked picture is delivered through the main queue some time after the key or click.
    // Either answer ends the wait, so an unexpected cancel does not have to run into the timeout.
    return runMainQueueUntil([this] { return m_delegate.picked || m_delegate.cancelled; });
}

void TestPickerWindow::keyboardWalksFoldersAndPicks()
{
    // The grid has the keyboard from the start, its first entry selected: the folder.
    QCOMPARE(focused()->property("spokenName").toString(), "Folder Holidays");
    key(Qt::Key_Return);
    QCOMPARE(library()->folder(), m_library->at("Holidays"));
    key(Qt::Key_Backspace);
    QCOMPARE(library()->folder(), m_library->path());
    // Going up has put the selection back on Holidays, so a single step right lands on the first
    // picture.
    key(Qt::Key_Right);
    QCOMPARE(focused()->property("name").toString(), "a.png");
    key(Qt::Key_Left);
    // Into the folder once more, this time to leave it with Alt+Up instead of Backspace.
    key(Qt::Key_Return);
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(library()->folder(), m_library->path());
    QCOMPARE(focused()->property("spokenName").toString(), "Folder Holidays"); // the folder come up from

    key(Qt::Key_Right);
    key(Qt::Key_Right); // Holidays, a.png, b.png
    QCOMPARE(focused()->property("name").toString(), "b.png");
    key(Qt::Key_Return);
    QVERIFY(waitForAnswer());
    QVERIFY(m_delegate.picked->originalImage);
    // The size tells which picture came back: b.png is 60 by 90, while a.png is 120 by 80.
    QCOMPARE(m_delegate.picked->originalImage->size(), QSize(60, 90));
}

void TestPickerWindow::tabReachesThePathUpCancelAndTheGrid()
{
    QStringList reached;
    // Four steps make the full circle from the grid through the three controls and back.
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        const QString name = focused()->property("spokenName").toString();
        // The path field has no spoken name, so its class name stands in for it in the list.
        reached << (name.isEmpty() ? QString::fromLatin1(focused()->metaObject()->className()) : name);
    }
    // The grid takes the keyboard on its selected entry.
    QCOMPARE(reached, QStringList({"QQuickTextInput", "Up one folder", "Cancel", "Folder Holidays"}));
}

void TestPickerWindow::typedPathOpensAFolderPicksAFileOrSaysWhy()
{
    // One Tab leads from the grid to the path field, and Ctrl+A then selects its text so that
    // typing replaces it.
    key(Qt::Key_Tab);
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("Holidays"));
    key(Qt::Key_Return);
    QCOMPARE(library()->folder(), m_library->at("Holidays"));
    // A relative name was typed, but the field, still focused, now shows the full path of the
    // folder it led to.
    QCOMPARE(focused()->property("text").toString(), m_library->at("Holidays"));

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("/no/such/folder"));
    key(Qt::Key_Return);
    QCOMPARE(library()->folder(), m_library->at("Holidays"));
    // Searching for the model's own text proves that the message is on screen. The next check
    // matters too, because an empty problem would match any item with an empty text.
    QVERIFY(findItem(window()->contentItem(), "text", library()->pathProblem()));
    QVERIFY(library()->pathProblem().startsWith("There is no folder or file at"));

    key(Qt::Key_A, Qt::ControlModifier);
    type(m_library->at("a.png"));
    key(Qt::Key_Return);
    QVERIFY(waitForAnswer());
    QCOMPARE(m_delegate.picked->originalImage->size(), QSize(120, 80));
}

void TestPickerWindow::escapeAndCancelCloseTheWholeFlow()
{
    key(Qt::Key_Tab); // even from the path field
    key(Qt::Key_Escape);
    // There is no waitForAnswer() here: the cancel is expected to have arrived by the time the key
    // press returns.
    QVERIFY(m_delegate.cancelled);
    QCOMPARE(m_app.map->presentedViewController(), nullptr);

    // The first picker is gone, so a second one is presented for the Cancel button. Without the
    // reset, the answer to Escape would pass for the answer to the click.
    m_delegate = {};
    auto *picker = new UIImagePickerController(UIImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(&m_delegate);
    m_app.map->presentViewController(picker, false);
    ShownApp::settle();
    QQuickItem *cancel = findItem(window()->contentItem(), "spokenName", QStringLiteral("Cancel"));
    QVERIFY(cancel);
    // The click needs window coordinates, so the centre of the button is mapped from the item to
    // the scene.
    QTest::mouseClick(window(), Qt::LeftButton, {}, cancel->mapToScene(cancel->boundingRect().center()).toPoint());
    QVERIFY(m_delegate.cancelled);
    QVERIFY(!m_delegate.picked);
}

void TestPickerWindow::aClickPicksAndADamagedFileIsMarked()
{
    // The mark appears only after the file has been tried, so this waits for it. The tile may not
    // exist at first either, hence the null check before its property is read.
    QVERIFY(runMainQueueUntil([this] { return tile("broken.jpg") && tile("broken.jpg")->property("unreadable").toBool(); }));
    QQuickItem *picture = tile(QStringLiteral("a.png"));
    QVERIFY(picture);
    QVERIFY(!picture->property("unreadable").toBool());
    QTest::mouseClick(window(), Qt::LeftButton, {}, picture->mapToScene(picture->boundingRect().center()).toPoint());
    QVERIFY(waitForAnswer());
    QCOMPARE(m_delegate.picked->originalImage->size(), QSize(120, 80));
}

QTEST_MAIN(TestPickerWindow)
#include "test_picker_window.moc"
