#include "menu/kReviewMe.h"
#include "screenkit/StoredNames.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestDataDirectory.h"

#include <QTest>

class ReviewPromptTest : public QObject
{
    Q_OBJECT

private slots:
    void countsLoadsUpToTheThreshold_data();
    void countsLoadsUpToTheThreshold();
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

QTEST_GUILESS_MAIN(ReviewPromptTest)
#include "test_review_prompt.moc"
