/*
 * Deletes the recorded routes through the menu's last row in the launched app, then compares the
 * alert, the database and the stored defaults with what should be left. The app is launched once
 * and shared; `init()` stores fresh records before each test, and `cleanup()` closes a leftover
 * alert and returns to the map. Database calls answer through callbacks, so `valueAt()` and
 * `setValue()` run the main queue until the answer is there. Most deletions go through
 * `answerDeletion()`, which taps the row and answers the confirmation, followed by `outcome()`,
 * which waits for the closing alert.
 */
#include "MenuFixture.h"
#include "menu/AccountDeletion.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/DataDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIImageView.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <sqlite3.h>

namespace {
// A recorded point in the form the database stores. "XY" has 29.0 before 41.0, the reverse of the
// coordinates given to `CLLocation` further down.
QVariantMap point(int order)
{
    return {{"Order", order}, {"Speed", "10"}, {"Time", "14.06.2024 08:15"}, {"XY", "29.0,41.0"}, {"UnitLabel", "km/h"}};
}

QVariant valueAt(const DatabaseReference &reference)
{
    QVariant value;
    bool done = false;
    reference.observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        value = snapshot.value();
        done = true;
    });
    // Callers take a null value to mean that the node is gone, so a read that never answered has
    // to abort instead of returning one.
    if (!runMainQueueUntil([&] { return done; }))
        qFatal("database read timed out");
    return value;
}

// False for a database error as well as for a write that did not answer in time.
bool setValue(const DatabaseReference &reference, const QVariant &value)
{
    bool done = false;
    bool ok = false;
    reference.setValue(value, [&](std::optional<DatabaseError> error) {
        ok = !error;
        done = true;
    });
    // The wait has to stand on the left: `ok` is set by the callback that runs during it.
    return runMainQueueUntil([&] { return done; }) && ok;
}

// Reads the raw file, so a change to any stored entry shows up in a comparison. A file that cannot
// be opened gives empty bytes.
QByteArray defaultsFile()
{
    QFile file(QDir(DataDirectory::path()).filePath(QStringLiteral("defaults.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null when nothing is presented, and also when something other than an alert is.
UIAlertController *alertOn(UIViewController *screen)
{
    return qobject_cast<UIAlertController *>(screen->presentedViewController());
}
}

class AccountDeletionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void confirmationSaysWhatHappens();
    void noChangesNothing();
    void yesDeletesThisInstallationsRoutesOnly();
    void runningRecordingIsStoppedFirst();
    void lockedDatabaseKeepsTheRoutesAndSaysWhy();
    void theIdentityGoesAfterTheRoutesAndAFailureSaysWhichPart();
    void emptyInstallKeyNeverAddressesTheRoot();

private:
    // Opens the menu, taps "Delete Account" and answers the confirmation with `answer`.
    MenuViewController *answerDeletion(const QString &answer);
    // The alert that the deletion shows when it is done.
    UIAlertController *outcome(MenuViewController *menu);

    // The whole database, above the nodes of the single installations, so a comparison also covers
    // what belongs to others.
    static DatabaseReference root() { return Database::database()->reference(); }

    // One app for all the tests, so whatever a test leaves on screen or in the defaults is there
    // for the next one.
    MenuFixture m_app;
};

void AccountDeletionTest::initTestCase()
{
    QVERIFY(m_app.launch());
}

// Two routes of this installation, one of another installation and a photo record.
void AccountDeletionTest::init()
{
    QVERIFY(RouteArchiveFixture::storeRoutes(QVariantMap{{"1718352000-A", QVariantMap{{"p1", point(1)}}},
                                                         {"1718438400-B", QVariantMap{{"p1", point(1)}}}}));
    // These two nodes lie outside this installation's own key and have to survive its deletion.
    QVERIFY(setValue(root().child(QStringLiteral("otherInstall/RecordList/1718352000-C/p1")), point(1)));
    QVERIFY(setValue(root().child(QStringLiteral("Live/photo1")), QVariantMap{{"Approve", false}}));
}

void AccountDeletionTest::cleanup()
{
    // A test may end with its alert still up. It is dismissed before the pop, because afterwards
    // the menu is no longer the top controller and would not be found here.
    if (MenuViewController *menu = qobject_cast<MenuViewController *>(m_app.navigation->topViewController());
        menu && menu->presentedViewController())
        menu->dismissViewControllerAnimated(false);
    m_app.popToMap();
}

// Null when the menu did not open or the confirmation could not be answered, so callers check the
// result before going on.
MenuViewController *AccountDeletionTest::answerDeletion(const QString &answer)
{
    MenuViewController *menu = m_app.openMenu();
    if (!menu)
        return nullptr;
    // Row 4, counted from 0, is "Delete Account".
    menu->tableView->userDidSelect(4);
    return MapScreenDriver::answerAlert(alertOn(menu), answer) ? menu : nullptr;
}

UIAlertController *AccountDeletionTest::outcome(MenuViewController *menu)
{
    // An alert counts only once the loading overlay is gone. The 15 seconds also have to cover the
    // locked database, where the deletion first waits for the lock.
    runMainQueueUntil([menu] { return loadingOverlay(menu) == nullptr && alertOn(menu); }, 15000);
    // The wait may have run out, so the overlay is checked again; null then makes the caller's
    // check fail.
    return loadingOverlay(menu) == nullptr ? alertOn(menu) : nullptr;
}

void AccountDeletionTest::confirmationSaysWhatHappens()
{
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    menu->tableView->userDidSelect(4);
    UIAlertController *alert = alertOn(menu);
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Alert"));
    QVERIFY(alert->message().contains(QStringLiteral("deletes every route recorded on this device")));
    QVERIFY(!alert->message().contains(QStringLiteral("1 month")));
    QVERIFY(MapScreenDriver::answerAlert(alert, QStringLiteral("No")));
}

void AccountDeletionTest::noChangesNothing()
{
    // Both snapshots are taken before the menu opens, so they also catch a write made by merely
    // showing the confirmation.
    const QVariant before = valueAt(root());
    const QByteArray defaults = defaultsFile();
    MenuViewController *menu = answerDeletion(QStringLiteral("No"));
    QVERIFY(menu);
    // No callback reports that nothing happened, so a deletion started by mistake gets 200 ms to
    // show itself.
    runMainQueueFor(200);
    QVERIFY(!menu->presentedViewController());
    QCOMPARE(valueAt(root()), before);
    QCOMPARE(defaultsFile(), defaults);
}

void AccountDeletionTest::yesDeletesThisInstallationsRoutesOnly()
{
    // Read before the deletion, to compare with afterwards.
    const QString installKey = InstallKey::value();
    MenuViewController *menu = answerDeletion(QStringLiteral("Yes"));
    QVERIFY(menu);
    UIAlertController *alert = outcome(menu);
    QVERIFY(alert);
    QCOMPARE(alert->message(), QStringLiteral("Your recorded routes were deleted."));
    QVERIFY(valueAt(root().child(installKey)).isNull());
    QVERIFY(!valueAt(root().child(QStringLiteral("otherInstall"))).isNull());
    QVERIFY(!valueAt(root().child(QStringLiteral("Live/photo1"))).isNull());
    // The key outlives its routes: the accessor and the stored default must both still give the
    // value read at the start.
    QCOMPARE(InstallKey::value(), installKey);
    QCOMPARE(UserDefaults::standard().string(DefaultsKeys::Install), installKey);
}

void AccountDeletionTest::runningRecordingIsStoppedFirst()
{
    MapViewController *map = m_app.map();
    QVERIFY(MapScreenDriver::startRecording(map, QStringLiteral("Running")));
    // The fixes are stamped 0, 5 and 7 seconds after this moment, so the recording sees time pass
    // without the test waiting.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    LocationService::shared().deliver(CLLocation({41.0, 29.0}, 5, 0, 10, start));
    LocationService::shared().deliver(CLLocation({41.001, 29.0}, 5, 0, 10, start.addSecs(5)));
    // A third fix writes a point, and with it the route's summary, which the stop writes again.
    LocationService::shared().deliver(CLLocation({41.0015, 29.0}, 5, 0, 10, start.addSecs(7)));
    MenuViewController *menu = answerDeletion(QStringLiteral("Yes"));
    QVERIFY(menu);
    QVERIFY(outcome(menu));
    // The stored entry and the button's picture are checked separately: one tells what is
    // remembered of the recording, the other what the user sees.
    QVERIFY(!UserDefaults::standard().contains(DefaultsKeys::RecordingRoute));
    QCOMPARE(map->recordButton->imageName(), QStringLiteral("ic_start"));
    // Fixes after the deletion write nothing back into the deleted node.
    LocationService::shared().deliver(CLLocation({41.002, 29.0}, 5, 0, 10, start.addSecs(10)));
    LocationService::shared().deliver(CLLocation({41.003, 29.0}, 5, 0, 10, start.addSecs(15)));
    // Writes may still be pending. Without this wait the node could be read as empty just before a
    // late point arrived in it.
    Database::database()->waitUntilIdle();
    QVERIFY(valueAt(root().child(InstallKey::value())).isNull());
}

// Another process holds the database's write lock past the wait for it.
void AccountDeletionTest::lockedDatabaseKeepsTheRoutesAndSaysWhy()
{
    const QVariant before = valueAt(RouteArchiveFixture::routes());
    sqlite3 *other = nullptr;
    const QByteArray path = QDir(DataDirectory::path()).filePath(QStringLiteral("database.sqlite")).toUtf8();
    // A second connection opened by the test plays the other process; SQLite keeps its lock apart
    // from that of the app's connection.
    QCOMPARE(sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A failed check returns from the function at once. The guard still closes the connection
    // then, which also ends its transaction and frees the lock for later tests.
    const auto close = qScopeGuard([other] { sqlite3_close(other); });
    // IMMEDIATE takes the write lock right away; a plain BEGIN would take no lock until the first
    // statement that needs one.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    MenuViewController *menu = answerDeletion(QStringLiteral("Yes"));
    QVERIFY(menu);
    UIAlertController *alert = outcome(menu);
    QVERIFY(alert);
    QVERIFY(alert->message().startsWith(QStringLiteral("Your recorded routes were not deleted.\n")));
    // Something has to follow the line break, namely the reason for the failure.
    QVERIFY(alert->message().size() > QStringLiteral("Your recorded routes were not deleted.\n").size());
    // Nothing was written in this transaction, so the rollback only releases the lock, which the
    // next `init()` needs for its own writes.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(valueAt(RouteArchiveFixture::routes()), before);
}

// Where the installation signs in, its identity is given up once the routes are gone; a failure
// there is no success, and the message says the routes went and what did not.
void AccountDeletionTest::theIdentityGoesAfterTheRoutesAndAFailureSaysWhichPart()
{
    const QString problem = QStringLiteral("The install key's ownership was not given up: refused");
    MenuViewController *menu = m_app.openMenu();
    QVERIFY(menu);
    // Stays empty if the identity step is not called at all, which differs from a call that found
    // the routes null.
    std::optional<QVariant> routesWhenAsked;
    // Replaced between opening the menu and tapping the row, which is why this test does not use
    // `answerDeletion()`. The routes are read before `done` is called and so show what was left
    // when the step began.
    menu->context.deleteIdentity = [&](std::function<void(std::optional<QString>)> done) {
        routesWhenAsked = valueAt(RouteArchiveFixture::routes());
        done(problem);
    };
    menu->tableView->userDidSelect(4);
    QVERIFY(MapScreenDriver::answerAlert(alertOn(menu), QStringLiteral("Yes")));
    UIAlertController *alert = outcome(menu);
    QVERIFY(alert);
    QVERIFY(routesWhenAsked.has_value());
    QVERIFY(routesWhenAsked->isNull());
    QCOMPARE(alert->message(), QStringLiteral("Your recorded routes were deleted.\n") + problem);
}

void AccountDeletionTest::emptyInstallKeyNeverAddressesTheRoot()
{
    const QVariant before = valueAt(root());
    // The outer optional tells whether the callback has run, the inner one whether it brought an
    // error.
    std::optional<std::optional<DatabaseError>> result;
    AccountDeletion::deleteInstallationData(root(), QString(), [&](std::optional<DatabaseError> error) { result = error; });
    // The refusal must not arrive during the call itself; it has to come later, while the main
    // queue runs.
    QVERIFY(!result);
    QVERIFY(runMainQueueUntil([&] { return result.has_value(); }));
    QVERIFY(result->has_value());
    QCOMPARE(valueAt(root()), before);
}

QTEST_MAIN(AccountDeletionTest)
#include "test_account_deletion.moc"
