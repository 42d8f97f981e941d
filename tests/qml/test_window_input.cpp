#include "app/AppContainer.h"
#include "onboarding/WalkBuilder.h"
#include "onboarding/WalkthroughViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/services/SFSafariViewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/WindowRenderer.h"
#include "support/ShownApp.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {
// A screen that counts the taps that reach it: a button where the browser draws "Done" and a
// view under the rest that answers taps.
class TapCountingScreen : public UIViewController
{
public:
    TapCountingScreen()
    {
        auto *everywhere = new UIView;
        everywhere->setFrame({0, 100, 390, 744});
        everywhere->addGestureRecognizer(
            new UITapGestureRecognizer([this](UIGestureRecognizer *) { ++taps; }, everywhere));
        view()->addSubview(everywhere);
        auto *button = new UIButton;
        button->setTitle(QStringLiteral("Under"));
        button->setFrame({0, 0, 120, 60});
        button->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { ++taps; });
        view()->addSubview(button);
    }
    int taps = 0;
};
}

// The window as a person uses it, rendered offscreen and driven with the mouse and keyboard
// events the window gets: presented layers take every click, keys answer dialogs and go back,
// and the save dialog shows what is being saved.
class WindowInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void presentedLayersTakeEveryClick();
    void alertOverAPushedScreenCoversTheBar();
    void alertTextFieldHasTheKeyboard();
    void escapeAndAltLeftGoBack_data();
    void escapeAndAltLeftGoBack();
    void walkthroughFollowsTheArrowKeys();
    void tabReachesEveryControl();
    void exportOpensItsOwnSaveDialogAndCancelClosesTheSheet();
    void aSheetDismissedTakesItsSaveDialogAlong();

private:
    QQuickWindow *window() const { return m_shown.window(); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { m_shown.key(key, modifiers); }
    void type(const QString &text) { m_shown.type(text); }
    UINavigationController *navigation() const { return m_app.navigation(); }

    ShownApp m_shown;
    LaunchedApp &m_app = m_shown.app;
};

void WindowInputTest::initTestCase()
{
    QVERIFY(m_shown.show());
}

void WindowInputTest::cleanup()
{
    if (UIViewController *top = navigation()->topViewController(); top && top->presentedViewController())
        top->dismissViewControllerAnimated(false);
    if (m_app.map->presentedViewController())
        m_app.map->dismissViewControllerAnimated(false);
    while (navigation()->viewControllers().size() > 1)
        navigation()->popViewControllerAnimated(false);
    ShownApp::settle();
}

// "Done" on the browser and a click on its empty page reach the browser only.
void WindowInputTest::presentedLayersTakeEveryClick()
{
    auto *screen = new TapCountingScreen;
    navigation()->pushViewController(screen, false);
    ShownApp::settle();
    click({60, 30});
    click({200, 500});
    QCOMPARE(screen->taps, 2); // the screen itself is reachable

    auto *browser = new SFSafariViewController(QUrl(QStringLiteral("https://apps.example.com/developer")));
    screen->presentViewController(browser, false);
    ShownApp::settle();
    click({200, 500}); // the empty page
    QCOMPARE(screen->presentedViewController(), browser);
    click(browser->doneButton->frame().center().toPoint());
    ShownApp::settle();
    QCOMPARE(screen->presentedViewController(), nullptr);
    QCOMPARE(screen->taps, 2);
}

// An alert shown by a screen with a navigation bar covers the bar: its back button is not
// reachable while the alert is up.
void WindowInputTest::alertOverAPushedScreenCoversTheBar()
{
    auto *screen = new UIViewController;
    navigation()->pushViewController(screen, false);
    navigation()->setNavigationBarHidden(false, false);
    ShownApp::settle();
    auto *alert =
        new UIAlertController(QStringLiteral("Alert"), QStringLiteral("Sure?"), UIAlertController::Style::Alert);
    alert->addAction(new UIAlertAction(QStringLiteral("Ok"), UIAlertAction::Style::Default));
    screen->presentViewController(alert, false);
    ShownApp::settle();
    click({28, 22}); // the bar's back button
    ShownApp::settle();
    QCOMPARE(navigation()->viewControllers().size(), 2);
    QCOMPARE(screen->presentedViewController(), alert);
    navigation()->setNavigationBarHidden(true, false);
}

// The name dialog's field has the keyboard when it opens; Ctrl+A selects what is typed and
// Enter takes "Ok".
void WindowInputTest::alertTextFieldHasTheKeyboard()
{
    auto *alert = new UIAlertController(QStringLiteral("Record"), QString(), UIAlertController::Style::Alert);
    alert->addTextField({});
    UITextField *field = alert->textFields().constFirst();
    std::optional<QString> entered;
    alert->addAction(new UIAlertAction(QStringLiteral("Cancel"), UIAlertAction::Style::Cancel));
    alert->addAction(new UIAlertAction(QStringLiteral("Ok"), UIAlertAction::Style::Default,
                                       [&](UIAlertAction *) { entered = field->text(); }));
    m_app.map->presentViewController(alert, false);
    ShownApp::settle();
    type(QStringLiteral("Morning"));
    QCOMPARE(field->text(), QStringLiteral("Morning"));
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("Coast"));
    key(Qt::Key_Return);
    QVERIFY(runMainQueueUntil([&] { return entered.has_value(); }));
    QCOMPARE(*entered, QStringLiteral("Coast"));
}

void WindowInputTest::escapeAndAltLeftGoBack_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
}

// From a pushed screen back to the map, and the browser over it closed; the map itself stays.
void WindowInputTest::escapeAndAltLeftGoBack()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto *screen = new UIViewController;
    navigation()->pushViewController(screen, false);
    screen->presentViewController(new SFSafariViewController(QUrl(QStringLiteral("https://apps.example.com"))), false);
    ShownApp::settle();
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(screen->presentedViewController(), nullptr);
    QCOMPARE(navigation()->topViewController(), screen);
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(navigation()->topViewController(), m_app.map);
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(navigation()->topViewController(), m_app.map);
}

void WindowInputTest::walkthroughFollowsTheArrowKeys()
{
    WalkthroughViewController *walkthrough = WalkBuilder::make();
    m_app.map->presentViewController(walkthrough, false);
    ShownApp::settle();
    key(Qt::Key_Right);
    QVERIFY(runMainQueueUntil([&] { return walkthrough->currentPage() == 1; }));
    key(Qt::Key_Right);
    QVERIFY(runMainQueueUntil([&] { return walkthrough->currentPage() == 2; }));
    key(Qt::Key_Right); // the last page: the arrow does not close the walkthrough
    ShownApp::settle();
    QCOMPARE(m_app.map->presentedViewController(), walkthrough);
    key(Qt::Key_Left);
    QVERIFY(runMainQueueUntil([&] { return walkthrough->currentPage() == 1; }));
}

// Tab walks through the map screen's buttons, and Enter on one taps it.
void WindowInputTest::tabReachesEveryControl()
{
    QSet<QObject *> reached;
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab);
        if (QQuickItem *focused = window()->activeFocusItem())
            reached.insert(focused->property("view").value<QObject *>());
    }
    const MapViewController *map = m_app.map;
    for (UIView *control : std::initializer_list<UIView *>{map->recordButton, map->menuButton, map->photoButton,
                                                           map->archiveButton, map->fullScreenButton})
        QVERIFY2(reached.contains(control), qPrintable(control->objectName()));

    while (window()->activeFocusItem() == nullptr ||
           window()->activeFocusItem()->property("view").value<QObject *>() != map->menuButton)
        key(Qt::Key_Tab);
    key(Qt::Key_Return);
    ShownApp::settle();
    QCOMPARE(navigation()->viewControllers().size(), 2);
}

// Export has a save dialog of its own: its title, the route's name and a GPX filter, even after
// the picture's dialog was open; Cancel closes the share sheet as well.
void WindowInputTest::exportOpensItsOwnSaveDialogAndCancelClosesTheSheet()
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QObject *dialog = nullptr;
    for (const QString &activity : {QStringLiteral("Save Image"), QStringLiteral("Export GPX")}) {
        auto *sheet = new UIActivityViewController(picture, QString());
        sheet->addFile({QStringLiteral("Export GPX"), QStringLiteral("gpx"), QStringLiteral("GPX tracks"),
                        [] { return QByteArray("<gpx/>"); }, QStringLiteral("Evening ride")});
        std::optional<bool> completed;
        sheet->setCompletion([&](const QString &, bool done) { completed = done; });
        m_app.map->presentViewController(sheet, false);
        ShownApp::settle();
        sheet->userDidChoose(activity);
        ShownApp::settle();
        dialog = m_shown.renderer->view()->rootObject()->findChild<QObject *>(QStringLiteral("saveDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->property("visible").toBool());
        const bool gpx = activity == QLatin1String("Export GPX");
        QCOMPARE(dialog->property("title").toString(), activity);
        QCOMPARE(dialog->property("nameFilters").toStringList(),
                 QStringList(gpx ? QStringLiteral("GPX tracks (*.gpx)") : QStringLiteral("PNG pictures (*.png)")));
        const QString name = dialog->property("selectedFile").toUrl().fileName();
        QVERIFY2(gpx ? name == QLatin1String("Evening ride.gpx") : name.endsWith(QLatin1String(".png")),
                 qPrintable(name));
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QVERIFY(runMainQueueUntil([&] { return completed.has_value(); }));
        QCOMPARE(*completed, false);
        QCOMPARE(m_app.map->presentedViewController(), nullptr);
        ShownApp::settle();
    }
}

// The save dialog lives in the window's overlay; a sheet dismissed while it is open (by the app,
// not by the user) must not leave it standing over the screens that follow.
void WindowInputTest::aSheetDismissedTakesItsSaveDialogAlong()
{
    // Qt's own file dialog, found by its file name field.
    const auto openFileDialogs = [this] {
        qsizetype open = 0;
        QList<QQuickItem *> items{window()->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            if (item->objectName() == QLatin1String("fileNameTextField") && item->isVisible())
                ++open;
            items += item->childItems();
        }
        return open;
    };
    auto *sheet = new UIActivityViewController(QImage(), QStringLiteral("A shared text"));
    sheet->addFile({QStringLiteral("Export GPX"), QStringLiteral("gpx"), QStringLiteral("GPX tracks"),
                    [] { return QByteArray("<gpx/>"); }, QStringLiteral("Evening ride")});
    m_app.map->presentViewController(sheet, false);
    ShownApp::settle();
    sheet->userDidChoose(QStringLiteral("Export GPX"));
    ShownApp::settle();
    QVERIFY(openFileDialogs() > 0);
    m_app.map->dismissViewControllerAnimated(false);
    ShownApp::settle();
    QCOMPARE(m_app.map->presentedViewController(), nullptr);
    QCOMPARE(openFileDialogs(), 0);
}

QTEST_MAIN(WindowInputTest)
#include "test_window_input.moc"
