/*
 * Drives a route recorder with made-up fixes on a simulated clock and compares the summary it
 * keeps in the database with one computed afresh from the stored points. Both tests read back
 * through the same embedded database the recorder writes to, after letting its pending work
 * settle. They share one route key, so the database and the remembered recording are cleared after
 * each run.
 */
#include "screenkit/InstallKey.h"
#include "screenkit/RouteSummary.h"
#include "screenkit/StoredNames.h"
#include "platform/database/Database.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "speedometer/RouteRecorder.h"
#include "support/TestDataDirectory.h"

#include <QTest>

namespace {
const QString Key = QStringLiteral("1718352000-Trip");
const QDateTime Start = QDateTime::fromSecsSinceEpoch(1718352000);

QVariant storedAt(const DatabaseReference &node)
{
    // Lets writes already under way finish, so the read below does not see an earlier state.
    Database::database()->waitUntilIdle();
    std::optional<QVariant> value;
    node.observeSingleEvent(DataEventType::Value, [&value](const DataSnapshot &snapshot) { value = snapshot.value(); });
    if (!runMainQueueUntil([&] { return value.has_value(); }, 5000))
        QTest::qFail("the stored value was never read", __FILE__, __LINE__);
    // qFail records the failure but does not leave this function, so a read that timed out still
    // returns, with an invalid QVariant.
    return value.value_or(QVariant());
}

DatabaseReference installNode()
{
    return Database::database()->reference().child(InstallKey::value());
}

qint64 storedPoints()
{
    const std::optional<RouteSummary> summary =
        RouteSummary::fromValue(storedAt(installNode().child(DatabaseNames::RouteSummaries).child(Key)));
    // -1 tells a summary that is absent or cannot be parsed from one that counts 0 points.
    return summary ? summary->points : -1;
}

// The summary the archive would build from the points stored now.
QVariantMap summaryOfStoredPoints()
{
    return RouteSummary::ofRecords(storedAt(installNode().child(DatabaseNames::RouteList).child(Key))).toValue();
}
}

// The recording's summary, kept through the recorder against a fresh embedded database.
class RouteSummaryUpkeepTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void summaryFollowsTheRecording_data();
    void summaryFollowsTheRecording();
    void resumedRecordingRebuildsItsSummaryFromTheStoredPoints();

private:
    // Fixes 22 m apart, `millisecondsApart` on the clock, with speeds 0..49; each from the
    // third on writes a point.
    void drive(RouteRecorder &recorder, int fixes, int millisecondsApart);

    TestDataDirectory m_data;
    // Runs on across calls of drive() within one test, so a second call continues along the line
    // instead of jumping back to its start.
    int m_fixes = 0;
};

void RouteSummaryUpkeepTest::init()
{
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    InstallKey::assign(QStringLiteral("install-1"));
    Clock::setSimulatedTime(Start);
    m_fixes = 0;
}

void RouteSummaryUpkeepTest::cleanup()
{
    UserDefaults::standard().remove(DefaultsKeys::RecordingRoute);
    Database::database()->reference().setValue(QVariant());
    Database::database()->waitUntilIdle();
}

void RouteSummaryUpkeepTest::drive(RouteRecorder &recorder, int fixes, int millisecondsApart)
{
    for (int i = 0; i < fixes; ++i, ++m_fixes) {
        // Recording time passes only through this step, so a 30 s interval costs no real waiting.
        Clock::setSimulatedTime(Clock::now().addMSecs(millisecondsApart));
        const QString speed = QString::number(m_fixes % 50);
        const QString unit = m_fixes < 10 ? QStringLiteral("mph") : QStringLiteral("km/h");
        recorder.record({CLLocation({47.0 + 0.0002 * m_fixes, 15.0}, 5, 0, 13, Clock::now())}, {speed, unit});
    }
}

void RouteSummaryUpkeepTest::summaryFollowsTheRecording_data()
{
    QTest::addColumn<int>("millisecondsApart");
    QTest::addColumn<int>("points");
    // At 10 Hz the 150 points span about 15 s, so only the count triggers a write: at point 1,
    // then at point 101.
    QTest::addColumn<int>("storedBeforeStop");
    // Written with the first point, then every 100 points or 30 s, whichever comes first.
    QTest::newRow("10 Hz: every 100 points") << 100 << 150 << 101;
    // Here only the time triggers: point 1 is written, point 31 comes 30 s later, and the 45
    // points end before the next write at 61.
    QTest::newRow("1 Hz: every 30 s") << 1000 << 45 << 31;
    QTest::newRow("a single point") << 1000 << 1 << 1;
}

void RouteSummaryUpkeepTest::summaryFollowsTheRecording()
{
    QFETCH(int, millisecondsApart);
    QFETCH(int, points);
    QFETCH(int, storedBeforeStop);
    RouteRecorder recorder(UserDefaults::standard(), Database::database()->reference());
    recorder.start(Key);
    // The first two fixes write no point, hence the two extra.
    drive(recorder, points + 2, millisecondsApart);
    QCOMPARE(storedPoints(), storedBeforeStop);
    recorder.stop();
    QCOMPARE(storedPoints(), points);
    const QVariantMap stored = storedAt(installNode().child(DatabaseNames::RouteSummaries).child(Key)).toMap();
    QCOMPARE(stored, summaryOfStoredPoints());
    // Fixes 0 to 9 say mph and later ones km/h, so the longer rows show that the first unit is
    // kept.
    QCOMPARE(stored.value("UnitLabel").toString(), QStringLiteral("mph"));
}

// A killed app loses what the summary gained since its last write; the run that goes on
// rebuilds it from the stored points at once, and keeps it from there.
void RouteSummaryUpkeepTest::resumedRecordingRebuildsItsSummaryFromTheStoredPoints()
{
    {
        RouteRecorder killed(UserDefaults::standard(), Database::database()->reference());
        killed.start(Key);
        // Seven fixes make five points; the recorder then goes out of scope without stop(),
        // leaving the stored summary at its first write.
        drive(killed, 7, 1000);
    }
    QCOMPARE(storedPoints(), 1);
    RouteRecorder resumed(UserDefaults::standard(), Database::database()->reference());
    QVERIFY(resumed.restore());
    // The rebuilt summary arrives through the database, so it is polled for.
    QVERIFY(runMainQueueUntil([] { return storedPoints() == 5; }, 5000));
    drive(resumed, 6, 1000);
    resumed.stop();
    // The resumed recorder again spends two fixes before its first point: 5 + (6 - 2) = 9.
    QCOMPARE(storedPoints(), 9);
    QCOMPARE(storedAt(installNode().child(DatabaseNames::RouteSummaries).child(Key)).toMap(), summaryOfStoredPoints());
}

QTEST_MAIN(RouteSummaryUpkeepTest)
#include "test_route_summary_upkeep.moc"
