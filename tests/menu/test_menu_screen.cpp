/*
 * Opens the menu in the launched app and checks its rows, its version label and where the rows
 * lead. The app is launched once, and the handler registered at that point collects https
 * addresses in `m_opened`, where tests see what would have gone to the browser. Rows are tapped by
 * index, counted from 0 in the order that the first test checks. `cleanup()` closes what is
 * presented, returns to the map and empties the list, since the next test uses the same app.
 */
#include "MenuFixture.h"
#include "menu/MenuCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/SFSafariViewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

#include <QCoreApplication>

class MenuScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fiveRowsInOrderWithTheirIcons();
    void versionLabel_data();
    void versionLabel();
    void rowsAreInertWithoutADelegate();
    void feedbackHandsTheReviewAddressToTheSystem();
    void shareSheetGoesOnTheTopMostController();
    void otherApplicationsShowsTheMakersPageInTheBrowser();
    void returningFromSettingsShowsTheMenuWithItsBar();

private:
    MenuFixture m_app;
    // Addresses caught since the last `cleanup()`, in the order they were opened.
    QList<QUrl> m_opened;
};

void MenuScreenTest::initTestCase()
{
    QVERIFY(m_app.launch());
    // Web addresses are caught here instead of reaching the desktop's browser.
    UIApplication::shared().registerURLHandler(QStringLiteral("https"), [this](const QUrl &url) {
        m_opened << url;
        return true;
    });
}

void MenuScreenTest::cleanup()
{
    // Comes before `popToMap()`, which changes the top controller and with it the place where a
    // presented screen would be looked for.
    if (UIViewController *top = m_app.navigation->topViewController(); top && top->presentedViewController())
        top->dismissViewControllerAnimated(false);
    // The share sheet test presents its screen from the navigation controller and not from the top
    // one.
    if (m_app.navigation->presentedViewController())
        m_app.navigation->dismissViewControllerAnimated(false);
    m_app.popToMap();
    m_opened.clear();
}

void MenuScreenTest::fiveRowsInOrderWithTheirIcons()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->navigationItem()->title(), QStringLiteral("Menu"));
    const QList<QPair<QString, QString>> expected = {{"Settings", "ic_settings"},
                                                     {"Feedback", "ic_feedback"},
                                                     {"Share App", "ic_app_menu"},
                                                     {"Other Applications", "ic_otherApps"},
                                                     {"Delete Account", "ic_otherApps"}};
    // The loop below stops at the end of `expected` and would not notice a sixth row.
    QCOMPARE(menu->numberOfRows(menu->tableView), 5);
    for (int row = 0; row < expected.size(); ++row) {
        auto *cell = qobject_cast<MenuCell *>(menu->cellForRow(menu->tableView, row));
        QVERIFY(cell);
        QCOMPARE(cell->titleLabel->text(), expected[row].first);
        QCOMPARE(cell->menuImageView->imageName(), expected[row].second);
    }
}

void MenuScreenTest::versionLabel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << "en" << "2.4" << "Version 2.4";
    QTest::newRow("Turkish") << "tr" << "2.4" << QString::fromUtf8("Sürüm 2.4");
    QTest::newRow("no version keeps the layout's text") << "en" << "" << "";
}

void MenuScreenTest::versionLabel()
{
    QFETCH(QString, language);
    QFETCH(QString, version);
    QFETCH(QString, shown);
    // Kept so that the version can be put back; it belongs to the whole process and not to the
    // menu.
    const QString appVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(version);
    Bundle::main().setLanguage(language);
    MenuViewController *menu = m_app.openMenu();
    // The label has its text once the menu is open, so language and version are put back here,
    // ahead of the first check. A failing check returns at once and would otherwise leave them
    // changed for later tests.
    Bundle::main().setLanguage(QStringLiteral("en"));
    QCoreApplication::setApplicationVersion(appVersion);
    QVERIFY(menu);
    QCOMPARE(menu->versionLabel->text(), shown);
}

void MenuScreenTest::rowsAreInertWithoutADelegate()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    menu->viewModel->delegate = nullptr;
    // Goes one past the last row: the five rows are 0 to 4, so 5 also tries a tap on a row that
    // does not exist.
    for (int row = 0; row <= 5; ++row)
        menu->tableView->userDidSelect(row);
    runMainQueueFor(100);
    // Together these checks cover the places where a row could show something: the navigation
    // stack, a screen over the menu, a screen over the navigation controller, and the browser.
    QVERIFY(m_app.navigation->topViewController() == menu);
    QVERIFY(!menu->presentedViewController());
    QVERIFY(!m_app.navigation->presentedViewController());
    QVERIFY(m_opened.isEmpty());
}

void MenuScreenTest::feedbackHandsTheReviewAddressToTheSystem()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    menu->tableView->userDidSelect(1);
    // Compares the whole list, so opening the address twice would fail too.
    QCOMPARE(m_opened, QList<QUrl>{menu->context.reviewAddress});
    QVERIFY(menu->context.reviewAddress.query().contains(QStringLiteral("action=write-review")));
    QVERIFY(m_app.navigation->topViewController() == menu);
    QVERIFY(!menu->presentedViewController());
}

void MenuScreenTest::shareSheetGoesOnTheTopMostController()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    // A plain screen laid over everything, so that the menu is no longer the topmost controller
    // when its row is tapped. The sheet then has to be found on this screen.
    auto *over = new UIViewController;
    over->setModalPresentationStyle(UIViewController::ModalPresentationStyle::OverFullScreen);
    m_app.navigation->presentViewController(over, false);
    menu->tableView->userDidSelect(2);
    auto *sheet = qobject_cast<UIActivityViewController *>(over->presentedViewController());
    QVERIFY(sheet);
    QCOMPARE(sheet->text(), MenuViewController::RecommendationText);
    // The comparison above holds whatever the constant says, so the ending is checked against text
    // written out here.
    QVERIFY(sheet->text().endsWith(QStringLiteral("App Store.\n\n\n[Tachora Pro]")));
    QCOMPARE(sheet->link(), menu->context.appStoreLink);
    // Two empty links would pass the comparison above.
    QVERIFY(!sheet->link().isEmpty());
}

void MenuScreenTest::otherApplicationsShowsTheMakersPageInTheBrowser()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    menu->tableView->userDidSelect(3);
    auto *browser = qobject_cast<SFSafariViewController *>(menu->presentedViewController());
    QVERIFY(browser);
    QCOMPARE(browser->url(), menu->context.developerPage);
    QCOMPARE(browser->url().query(), QStringLiteral("l=tr"));
    // The view has to be loaded before its buttons are tapped below.
    browser->loadViewIfNeeded();
    // Showing the page inside the app must not also send it to the system; that happens only with
    // the open button.
    QVERIFY(m_opened.isEmpty());
    browser->openButton->touchUpInside();
    QCOMPARE(m_opened, QList<QUrl>{menu->context.developerPage});
    browser->doneButton->touchUpInside();
    // The screen may close only after the tap has returned, so the main queue runs until it is
    // gone.
    QVERIFY(runMainQueueUntil([menu] { return menu->presentedViewController() == nullptr; }));
}

void MenuScreenTest::returningFromSettingsShowsTheMenuWithItsBar()
{
    SettingsViewController *settings = m_app.openSettingsFromMenu();
    QVERIFY(settings);
    // The stack is map, menu, settings, which puts the menu at index 1.
    auto *menu = qobject_cast<MenuViewController *>(m_app.navigation->viewControllers().value(1));
    QVERIFY(menu);
    QCOMPARE(settings->navigationItem()->title(), QStringLiteral("Settings"));
    // Hides the bar and clears the title on purpose. Otherwise the checks at the end would pass on
    // what was left from opening the menu, even if returning to it restored nothing.
    m_app.navigation->setNavigationBarHidden(true, false);
    menu->navigationItem()->setTitle(QString());
    settings->goBack();
    QVERIFY(runMainQueueUntil([this, menu] { return m_app.navigation->topViewController() == menu; }));
    QCOMPARE(menu->navigationItem()->title(), QStringLiteral("Menu"));
    QVERIFY(!m_app.navigation->isNavigationBarHidden());
}

QTEST_MAIN(MenuScreenTest)
#include "test_menu_screen.moc"
