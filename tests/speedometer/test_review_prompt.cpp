#include "app/AppDelegate.h"
#include "app/SceneRegistry.h"
#include "menu/kReviewMe.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapViewController.h"
#include "platform/database/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/StoreReview.h"
#include "support/TestDataDirectory.h"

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
};

void ReviewPromptTest::countsLoadsUpToTheThreshold_data()
{
    QTest::addColumn<int>("stored");  // -1: nothing stored
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<qint64>("finalCount");
    QTest::newRow("fresh install") << -1 << QList<bool>{false, false, true, true} << qint64(2);
    QTest::newRow("stored 7") << 7 << QList<bool>{true} << qint64(7);
    QTest::newRow("stored 1") << 1 << QList<bool>{false, true} << qint64(2);
}

void ReviewPromptTest::countsLoadsUpToTheThreshold()
{
    QFETCH(int, stored);
    QFETCH(QList<bool>, answers);
    QFETCH(qint64, finalCount);
    TestDataDirectory data;
    if (stored >= 0)
        UserDefaults::standard().setInteger(DefaultsKeys::LaunchCount, stored);
    QList<bool> seen;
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
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    UserDefaults::standard().setInteger(DefaultsKeys::LaunchCount, stored);
    const int requestsBefore = SKStoreReviewController::requestCount();
    std::unique_ptr<MapViewController> map(makeMapScreen());
    map->loadViewIfNeeded();
    QCOMPARE(SKStoreReviewController::requestCount() > requestsBefore, asks);
}

QTEST_MAIN(ReviewPromptTest)
#include "test_review_prompt.moc"
