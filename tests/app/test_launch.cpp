/*
 * Checks what a start of the app leaves behind: a visible window even when a font is refused, an
 * install key that is made once and then reused, and a log line for becoming active. The tests
 * call AppDelegate directly in one process and read the results back from the window, the user
 * defaults, the database and the message log. Fonts stay registered for the whole process, so the
 * order of the tests matters; those about the key set up a fresh data directory first.
 */
#include "app/AppContainer.h"
#include "app/AppDelegate.h"
#include "app/FontRegistration.h"
#include "screenkit/InstallKey.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FontManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/MessageLog.h"
#include "support/TestDataDirectory.h"

#include <QFile>
#include <QTest>

class LaunchTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: fonts register once per process.
    void refusedFontIsLoggedAndLaunchCompletes();
    void firstLaunchStoresTheKeySecondReusesIt();
    void installKeyIsGeneratedOnlyWhenNoneIsStored();
    void becomingActiveIsLogged();

private:
    // A member, so it exists before the first test and outlives each test's own AppDelegate.
    TestDataDirectory m_data;
};

void LaunchTest::refusedFontIsLoggedAndLaunchCompletes()
{
    // Registering the font by hand makes the launch's own registration of it the one that is
    // refused.
    QFile font(Bundle::main().pathForResource(QStringLiteral("Rubik-Bold"), QStringLiteral("ttf")));
    QVERIFY(font.open(QIODevice::ReadOnly));
    QVERIFY(FontManager::shared().registerGraphicsFont(font.readAll()));

    MessageLog log;
    AppDelegate delegate;
    QVERIFY(delegate.didFinishLaunchingWithOptions(std::nullopt));
    QCOMPARE(log.lines.count(QString::fromLatin1(FontRegistration::RefusedMessage)), 1);
    UIWindow *window = AppContainer::shared().router().window();
    QVERIFY(window->isKeyAndVisible());
    QVERIFY(window->rootViewController());
    QVERIFY(window->rootViewController()->isViewLoaded());
    QCOMPARE(delegate.supportedInterfaceOrientations(), 30);
}

void LaunchTest::firstLaunchStoresTheKeySecondReusesIt()
{
    TestDataDirectory fresh;
    AppDelegate first;
    QVERIFY(first.didFinishLaunchingWithOptions(std::nullopt));
    const QString key = InstallKey::value();
    QCOMPARE(key.size(), 20);
    QCOMPARE(UserDefaults::standard().string(QStringLiteral("childByAutoId")), key);
    QVERIFY(first.ref.has_value());

    // Nothing is written to the database at launch.
    bool read = false;
    // A failing check returns from the lambda before `read` is set, so the wait below fails as
    // well.
    first.ref->child(key).observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        QVERIFY(!snapshot.exists());
        read = true;
    });
    QVERIFY(runMainQueueUntil([&] { return read; }));

    // A second delegate on the same data directory plays the next start of the app.
    AppDelegate second;
    QVERIFY(second.didFinishLaunchingWithOptions(std::nullopt));
    QCOMPARE(InstallKey::value(), key);
    QCOMPARE(UserDefaults::standard().string(QStringLiteral("childByAutoId")), key);
}

void LaunchTest::installKeyIsGeneratedOnlyWhenNoneIsStored()
{
    TestDataDirectory fresh;
    // Defaults in a file of their own keep the key of the standard defaults out of this test.
    UserDefaults defaults(fresh.dir.filePath(QStringLiteral("d.json")));
    const DatabaseReference root = Database::database()->reference();
    const QString generated = InstallKey::obtain(defaults, root);
    QCOMPARE(InstallKey::obtain(defaults, root), generated);

    // A stored key is taken as it is, whatever its form.
    UserDefaults other(fresh.dir.filePath(QStringLiteral("e.json")));
    other.setString(QStringLiteral("childByAutoId"), QStringLiteral("stored-key"));
    QCOMPARE(InstallKey::obtain(other, root), QStringLiteral("stored-key"));
}

void LaunchTest::becomingActiveIsLogged()
{
    MessageLog log;
    AppDelegate delegate;
    delegate.applicationDidBecomeActive();
    // Called twice to show that every activation is logged, not just the first.
    delegate.applicationDidBecomeActive();
    QCOMPARE(log.lines.count(QStringLiteral("applicationDidBecomeActive")), 2);
}

// The launch creates a window and registers fonts, so the test needs a GUI application.
QTEST_MAIN(LaunchTest)
#include "test_launch.moc"
