/*
 * Follows the store's review prompt from the launch counter to the window that shows it. kReviewMe
 * counts loads in the user defaults and says when to ask, the map screen turns that into a
 * request, and ReviewPromptLimit decides from a file of past prompts whether one may be shown. The
 * first tests take these steps one by one, and the last runs them together over five launches.
 * Counts and dates have to outlast the objects that write them, so the tests read them back
 * through new ones.
 */
#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "menu/kReviewMe.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"
#include "platform/database/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ReviewPromptLimit.h"
#include "platform/services/StoreReview.h"
#include "platform/services/StoreReviewPrompt.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "support/TestDataDirectory.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

class ReviewPromptTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerScenes(); }
    void countsLoadsUpToTheThreshold_data();
    void countsLoadsUpToTheThreshold();
    void mapScreenAsksOnceTwoLoadsWereCounted_data();
    void mapScreenAsksOnceTwoLoadsWereCounted();
    void reviewPromptsAreLimitedToThreeIn365Days_data();
    void reviewPromptsAreLimitedToThreeIn365Days();
    void promptShowsStarsAndAStarOpensTheStore();
    void launchesPastTheThresholdShowThePromptThreeTimes();
};

void ReviewPromptTest::countsLoadsUpToTheThreshold_data()
{
    QTest::addColumn<int>("stored");  // -1: nothing stored
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<qint64>("finalCount");
    // The count goes from 0 to 1 to 2 with the answer no; the third load finds 2, answers yes and
    // stops counting, so it ends at 2 after four loads.
    QTest::newRow("fresh install") << -1 << QList<bool>{false, false, true, true} << qint64(2);
    // A count already past the threshold is neither raised nor cut back.
    QTest::newRow("stored 7") << 7 << QList<bool>{true} << qint64(7);
    QTest::newRow("stored 1") << 1 << QList<bool>{false, true} << qint64(2);
}

void ReviewPromptTest::countsLoadsUpToTheThreshold()
{
    QFETCH(int, stored);
    QFETCH(QList<bool>, answers);
    QFETCH(qint64, finalCount);
    TestDataDirectory data;
    // -1 leaves the key out altogether, which is a different start from a stored 0.
    if (stored >= 0)
        UserDefaults::standard().setInteger(DefaultsKeys::LaunchCount, stored);
    QList<bool> seen;
    // A new object for each load shows that the count lives in the defaults and not in the object.
    for (int load = 0; load < answers.size(); ++load)
        seen << kReviewMe(DefaultsKeys::LaunchCount).shouldRequestReview(2);
    QCOMPARE(seen, answers);
    QCOMPARE(UserDefaults::standard().integer(DefaultsKeys::LaunchCount), finalCount);
}

// The map screen's own threshold: a load that finds one earlier load counted does not ask, one
// that finds two does.
void ReviewPromptTest::mapScreenAsksOnceTwoLoadsWereCounted_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("asks");
    QTest::newRow("one load counted") << 1 << false;
    QTest::newRow("two loads counted") << 2 << true;
}

void ReviewPromptTest::mapScreenAsksOnceTwoLoadsWereCounted()
{
    QFETCH(int, stored);
    QFETCH(bool, asks);
    TestDataDirectory data;
    // configure() gives back an error if there is one, so the negation checks that the embedded
    // database was set up.
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    UserDefaults::standard().setInteger(DefaultsKeys::LaunchCount, stored);
    // The count runs on over all the tests of this process, so only its growth during the load
    // says anything.
    const int requestsBefore = SKStoreReviewController::requestCount();
    std::unique_ptr<MapViewController> map(makeMapScreen());
    map->loadViewIfNeeded();
    // This looks at requests and not at prompts: the screen is loaded without a window, and
    // showing is left to the last two tests.
    QCOMPARE(SKStoreReviewController::requestCount() > requestsBefore, asks);
}

void ReviewPromptTest::reviewPromptsAreLimitedToThreeIn365Days_data()
{
    QTest::addColumn<QList<int>>("daysAgo"); // prompts already shown
    QTest::addColumn<bool>("allowed");
    QTest::newRow("none yet") << QList<int>{} << true;
    QTest::newRow("two this year") << QList<int>{200, 3} << true;
    // Three prompts within the last 365 days use up the allowance, however they are spread.
    QTest::newRow("three this year") << QList<int>{300, 100, 1} << false;
    // Exactly 365 days is already too old to count, which leaves two prompts and room for a third.
    QTest::newRow("the oldest a year ago") << QList<int>{365, 100, 1} << true;
}

void ReviewPromptTest::reviewPromptsAreLimitedToThreeIn365Days()
{
    QFETCH(QList<int>, daysAgo);
    QFETCH(bool, allowed);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("platform-review.json"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ReviewPromptLimit limit(file);
    // Each row lists its prompts from the oldest to the newest, so they are recorded in the order
    // in which they would have happened.
    for (int days : daysAgo)
        limit.recordPromptAt(now.addDays(-days));
    // Kept in the file, so a later launch sees the same count.
    QCOMPARE(ReviewPromptLimit(file).allowsPromptAt(now), allowed);
    // A prompt shown now counts too; one a year old or more no longer does.
    ReviewPromptLimit(file).recordPromptAt(now);
    // Strictly less than 365, to match the row in which the oldest prompt is a year old.
    const auto withinYear = std::count_if(daysAgo.cbegin(), daysAgo.cend(), [](int days) { return days < 365; });
    // The prompt just recorded adds one. With "none yet" 0 + 1 is below the limit of three, so
    // another is allowed; with "two this year" 2 + 1 reaches it, so none is.
    QCOMPARE(ReviewPromptLimit(file).allowsPromptAt(now), withinYear + 1 < ReviewPromptLimit::MaximumPrompts);
}

// Five stars and "Not Now"; a star thanks the user and opens the store's review page.
void ReviewPromptTest::promptShowsStarsAndAStarOpensTheStore()
{
    TestDataDirectory data;
    const QUrl store(QStringLiteral("https://apps.example.com/review"));
    QList<QUrl> opened;
    // The handler keeps a reference to the local list and is registered with the shared
    // application, so it must be replaced before this test returns.
    UIApplication::shared().registerURLHandler(QStringLiteral("https"), [&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // The address has to be set before a star is tapped, as the tap opens it.
    SKStoreReviewController::setReviewAddress(store);
    UIWindow window(QSizeF(390, 844));
    window.setRootViewController(new UIViewController);
    // The prompt is looked up on this window below, so the window has to be key and visible before
    // the review is requested.
    window.makeKeyAndVisible();
    SKStoreReviewController::requestReview();
    auto *prompt = qobject_cast<StoreReviewPrompt *>(window.platformPrompt());
    QVERIFY(prompt);
    QCOMPARE(prompt->starCount(), 5);
    QCOMPARE(prompt->chosenStars(), 0);
    QCOMPARE(prompt->closeTitle(), QStringLiteral("Not Now"));

    prompt->userDidTapStar(4);
    QCOMPARE(opened, QList<QUrl>{store});
    // The choice is kept after the tap, and the prompt stays open with a thank-you message until a
    // key closes it.
    QCOMPARE(prompt->chosenStars(), 4);
    QVERIFY(prompt->message().startsWith(QStringLiteral("Thank you")));
    prompt->userDidTapStar(5); // answered once
    // The second tap opens nothing: the store page is visited once for each prompt.
    QCOMPARE(opened.size(), 1);
    QVERIFY(window.pressKey(UIKeyInput::Enter));
    QCOMPARE(window.platformPrompt(), nullptr);
    // Replaces the handler that refers to the list above with one that holds no reference.
    UIApplication::shared().registerURLHandler(QStringLiteral("https"), [](const QUrl &) { return true; });
}

// The map screen asks on every load from the third; the platform shows the prompt on three of
// them and then no more that year, also across launches (a new window each).
void ReviewPromptTest::launchesPastTheThresholdShowThePromptThreeTimes()
{
    TestDataDirectory data;
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    // Two loads are already counted, so each of the five launches asks, and only the platform's
    // limit can hold a prompt back.
    UserDefaults::standard().setInteger(DefaultsKeys::LaunchCount, 2);
    QList<bool> shown;
    for (int launch = 0; launch < 5; ++launch) {
        // The window lives for one pass of the loop, so nothing carries over to the next launch
        // except what was stored.
        UIWindow window(QSizeF(390, 844));
        MapViewController *map = makeMapScreen();
        window.setRootViewController(map);
        window.makeKeyAndVisible();
        auto *prompt = qobject_cast<StoreReviewPrompt *>(window.platformPrompt());
        shown << (prompt != nullptr);
        // Escape closes the prompt without a star. A prompt that was merely shown still counts, as
        // the fourth launch gets none.
        if (prompt)
            QVERIFY(window.pressKey(UIKeyInput::Escape));
    }
    QCOMPARE(shown, QList<bool>({true, true, true, false, false}));
}

QTEST_MAIN(ReviewPromptTest)
#include "test_review_prompt.moc"
