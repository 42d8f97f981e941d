/*
 * Feeds made-up fixes to RouteRecorder and compares the progress it reports with the points that
 * arrive in the database. A point is written one fix late: the third distant fix writes the
 * second, so n distant fixes in a run leave n - 2 points. Writes and reads finish on the main
 * queue, so the tests have to run that queue until a count or a flag changes. The clock stands
 * still at one second, which makes stored times and route keys predictable. Resuming is tested by
 * a second recorder that knows only what the first left in the defaults and the database.
 */
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "platform/database/Database.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "speedometer/RouteRecorder.h"
#include "support/TestDataDirectory.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A route key is the start time in seconds, a hyphen and the route's name; restore() turns down a
// stored name without the time.
const QString Key = QStringLiteral("1718352000-Trip");
// The text of the display, stored with each point as it stands; the recorder does not work it out
// from the fix's own speed.
const RouteRecorder::Readout Readout{QStringLiteral("46"), QStringLiteral("km/h")};

// Only the latitude varies, so distances are easy to work out: 0.0002 degrees are about 22 m and
// 0.00005 about 5.6 m.
CLLocation fixAtLatitude(double latitude)
{
    return CLLocation({latitude, 15.0}, 5, 0, 13, Clock::now());
}
}

// The recording driven through its own interface, against a fresh embedded database.
class RouteRecorderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void thirdDistantFixWritesTheSecond();
    void nearbyFixReportsTheOldStretchAndWritesNothing();
    void stopForgetsTheRunAndTheKey();
    void restoreGoesOnUnderTheStoredKey();
    void resumedRunContinuesAfterTheHighestStoredOrder();
    void resumeNumbersOnOnlyFromWholeStoredOrders_data();
    void resumeNumbersOnOnlyFromWholeStoredOrders();
    void storedNameThatCannotBeARouteKeyRestoresNothing_data();
    void storedNameThatCannotBeARouteKeyRestoresNothing();
    void failedWritesAreReportedOncePerRun();

private:
    // Stored records of `routeKey` by their push key, once `count` writes are confirmed.
    QVariantMap storedRecords(const QString &routeKey, int count);
    // Passes one fix at a time, although record() takes a list, so each progress belongs to a
    // single fix.
    RouteRecorder::Progress deliver(double latitude);

    // Declared before the recorder and so destroyed after it: the directory is still there while
    // the recorder goes away.
    TestDataDirectory m_data;
    std::unique_ptr<RouteRecorder> m_recorder;
};

// Runs before each test, and before each row of those with data, so every one starts with a new
// recorder.
void RouteRecorderTest::init()
{
    QVERIFY(!Database::configure(QStringLiteral("embedded")));
    // The install key is the top level of the database path, and the reads in these tests look
    // under the same "install-1".
    InstallKey::assign(QStringLiteral("install-1"));
    Clock::setSimulatedTime(QDateTime::fromSecsSinceEpoch(1718352000));
    m_recorder = std::make_unique<RouteRecorder>(UserDefaults::standard(), Database::database()->reference());
}

void RouteRecorderTest::cleanup()
{
    // Ending a recording also removes its key from the defaults; otherwise the next test's
    // restore() could find it.
    m_recorder->stop();
}

QVariantMap RouteRecorderTest::storedRecords(const QString &routeKey, int count)
{
    // On a timeout the empty map makes the caller's size check fail. A count of 0 skips the wait,
    // for tests in which another recorder did the writing.
    if (!runMainQueueUntil([&] { return m_recorder->storedPointCount() >= count; }, 5000))
        return {};
    // The optional tells "not read yet" from "read, and nothing there", which an empty QVariant
    // alone could not.
    std::optional<QVariant> value;
    Database::database()->reference().child(QStringLiteral("install-1")).child(DatabaseNames::RouteList).child(routeKey)
        .observeSingleEvent(DataEventType::Value, [&value](const DataSnapshot &snapshot) { value = snapshot.value(); });
    // qFail only records the failure and does not return, so the line below must cope with a
    // missing value.
    if (!runMainQueueUntil([&] { return value.has_value(); }, 5000))
        QTest::qFail("the stored records were never read", __FILE__, __LINE__);
    return value.value_or(QVariant()).toMap();
}

RouteRecorder::Progress RouteRecorderTest::deliver(double latitude)
{
    return m_recorder->record({fixAtLatitude(latitude)}, Readout);
}

void RouteRecorderTest::thirdDistantFixWritesTheSecond()
{
    m_recorder->start(Key);
    QVERIFY(m_recorder->isRecording());
    // The key is stored at the start and not at the first point, so a recording killed early can
    // still be resumed.
    QCOMPARE(UserDefaults::standard().string(DefaultsKeys::RecordingRoute), Key);

    RouteRecorder::Progress progress = deliver(47.0);
    QVERIFY(!progress.segment && !progress.pointWritten);
    // Two distant fixes are collected, but neither a stretch nor a point comes out until a third
    // one follows.
    progress = deliver(47.0002);
    QVERIFY(!progress.segment && !progress.pointWritten);
    QCOMPARE(m_recorder->collectedCount(), 2);

    progress = deliver(47.0004);
    QVERIFY(progress.segment && progress.segmentIsNew && progress.pointWritten);
    // The stretch runs from the first fix to the second, one behind the fix just delivered.
    QCOMPARE(progress.segment->newest.latitude, 47.0002);
    QCOMPARE(progress.segment->previous.latitude, 47.0);
    QCOMPARE(m_recorder->order(), 1);
    // Only the finished stretch counts: 0.0002 degrees of latitude are about 22.2 m. With the
    // stretch to the third fix it would be about 44 m.
    QVERIFY2(m_recorder->totalDistance() > 22.1 && m_recorder->totalDistance() < 22.4,
             qPrintable(QString::number(m_recorder->totalDistance())));

    const QVariantMap records = storedRecords(Key, 1);
    QCOMPARE(records.size(), 1);
    const QVariantMap record = records.first().toMap();
    // The longitude comes first in XY, the reverse of CLLocation's coordinate.
    QCOMPARE(record.value("XY").toString(), QStringLiteral("15.0,47.0002"));
    QCOMPARE(record.value("Speed").toString(), QStringLiteral("46"));
    QCOMPARE(record.value("UnitLabel").toString(), QStringLiteral("km/h"));
    QCOMPARE(record.value("Order").toInt(), 1);
    // The expected text is made from the simulated second in local time, so the test holds in any
    // time zone.
    QCOMPARE(record.value("Time").toString(),
             QDateTime::fromSecsSinceEpoch(1718352000).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

void RouteRecorderTest::nearbyFixReportsTheOldStretchAndWritesNothing()
{
    const QString key = QStringLiteral("1718352000-Near");
    m_recorder->start(key);
    for (double latitude : {47.0, 47.0002, 47.0004})
        deliver(latitude);
    // The first nearby fix brings the stretch to the third fix into view; the next repeats it.
    RouteRecorder::Progress progress = deliver(47.00045);
    // 47.00045 lies about 5.6 m from the third fix, too near to be collected, so no point is
    // written although a new stretch is reported.
    QVERIFY(progress.segment && progress.segmentIsNew && !progress.pointWritten);
    QCOMPARE(progress.segment->newest.latitude, 47.0004);
    // Still only about 11 m from the last collected fix. Nearness is measured from that fix and
    // not from the nearby one before it.
    progress = deliver(47.0005);
    QVERIFY(progress.segment && !progress.segmentIsNew && !progress.pointWritten);
    QCOMPARE(progress.segment->newest.latitude, 47.0004);
    QCOMPARE(progress.segment->previous.latitude, 47.0002);
    // Neither the order nor the number of collected fixes has moved, so the nearby fixes left no
    // trace in the run.
    QCOMPARE(m_recorder->order(), 1);
    QCOMPARE(m_recorder->collectedCount(), 3);
    QCOMPARE(storedRecords(key, 1).size(), 1);
}

void RouteRecorderTest::stopForgetsTheRunAndTheKey()
{
    m_recorder->start(QStringLiteral("1718352000-First"));
    for (double latitude : {47.0, 47.0002, 47.0004})
        deliver(latitude);
    // Everything about the run goes back to zero, as the checks below show, and the key leaves the
    // defaults, so a later launch has nothing to resume.
    m_recorder->stop();
    QVERIFY(!m_recorder->isRecording());
    QVERIFY(!UserDefaults::standard().contains(DefaultsKeys::RecordingRoute));
    QCOMPARE(m_recorder->order(), 0);
    QCOMPARE(m_recorder->totalDistance(), 0.0);
    QCOMPARE(m_recorder->collectedCount(), 0);

    const QString second = QStringLiteral("1718352100-Back");
    m_recorder->start(second);
    for (double latitude : {47.001, 47.0012, 47.0014})
        deliver(latitude);
    // The stored point count is not reset by stop(): one point from the first run and one from
    // this one make 2. The read covers the second route only, so it finds one record.
    const QVariantMap records = storedRecords(second, 2);
    QCOMPARE(records.size(), 1);
    // The numbering starts again at 1 in a new run and does not go on from the first.
    QCOMPARE(records.first().toMap().value("Order").toInt(), 1);
    QCOMPARE(records.first().toMap().value("XY").toString(), QStringLiteral("15.0,47.0012"));
}

void RouteRecorderTest::restoreGoesOnUnderTheStoredKey()
{
    // Nothing is stored yet, so there is nothing to restore and no recording begins.
    QVERIFY(!m_recorder->restore());
    const QString key = QStringLiteral("1718352000-Left");
    UserDefaults::standard().setString(DefaultsKeys::RecordingRoute, key);
    // A second recorder on the same defaults and database stands for the app after a restart.
    RouteRecorder restored(UserDefaults::standard(), Database::database()->reference());
    QVERIFY(restored.restore());
    QCOMPARE(restored.routeKey(), key);
    for (double latitude : {47.0, 47.0002, 47.0004})
        restored.record({fixAtLatitude(latitude)}, Readout);
    QVERIFY(runMainQueueUntil([&] { return restored.storedPointCount() == 1; }, 5000));
    // The stored key has no points yet, so the restored run numbers its first one 1.
    QCOMPARE(restored.order(), 1);
}

// A killed recording goes on in a new process: its points carry on the numbering in the order
// they were recorded, so the route detail's track runs from the first run into the second.
void RouteRecorderTest::resumedRunContinuesAfterTheHighestStoredOrder()
{
    const QString key = QStringLiteral("1718352000-Resumed");
    // Five distant fixes write three points, with the orders 1 to 3. The recorder is not stopped,
    // so its key stays in the defaults as it would after a kill.
    m_recorder->start(key);
    for (double latitude : {47.0, 47.0002, 47.0004, 47.0006, 47.0008})
        deliver(latitude);
    QCOMPARE(storedRecords(key, 3).size(), 3);

    RouteRecorder resumed(UserDefaults::standard(), Database::database()->reference());
    QVERIFY(resumed.restore());
    // Fixes that come before the stored points are read wait for them.
    for (double latitude : {47.002, 47.0022, 47.0024, 47.0026})
        resumed.record({fixAtLatitude(latitude)}, Readout);
    // Four fixes after the restart write two points. The last fix before the kill, 47.0008, is
    // never stored, as no later fix of its run followed.
    QVERIFY(runMainQueueUntil([&] { return resumed.storedPointCount() == 2; }, 5000));

    // Keyed by order: two points with the same number would overwrite each other and leave a gap
    // in the list of keys below.
    QMap<int, QString> positionByOrder;
    for (const QVariant &record : storedRecords(key, 0))
        positionByOrder.insert(record.toMap().value("Order").toInt(), record.toMap().value("XY").toString());
    QCOMPARE(positionByOrder.keys(), QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(positionByOrder.value(3), QStringLiteral("15.0,47.0006"));
    // The resumed run begins afresh with its fixes, so 47.002 is not written and 47.0022 becomes
    // point 4.
    QCOMPARE(positionByOrder.value(4), QStringLiteral("15.0,47.0022"));
    QCOMPARE(positionByOrder.value(5), QStringLiteral("15.0,47.0024"));
}

// Orders beyond 32 bits go on in 64-bit arithmetic; a route whose numbering is not whole
// numbers up to 2^53 is left as it is, and the recording goes on as a new route of that name.
// The highest Order need not be the last key's: keys come from the clock, and a replayed log
// older than the route's earlier run makes keys that sort before its points.
void RouteRecorderTest::resumeNumbersOnOnlyFromWholeStoredOrders_data()
{
    // Each row stores two points in one route: "-a" with this order and "-b" with the next
    // column's value.
    QTest::addColumn<qint64>("firstKeysOrder");
    QTest::addColumn<QVariant>("storedOrder"); // the last key's
    QTest::addColumn<qint64>("nextOrder");     // 0: a new route, numbered from 1
    // The next number, 2147483648, no longer fits a signed 32-bit integer.
    QTest::newRow("largest 32-bit") << qint64(1) << QVariant(qint64(2147483647)) << qint64(2147483648);
    // A number stored as a double is accepted as long as it is whole.
    QTest::newRow("3e9 written as a double") << qint64(1) << QVariant(3e9) << qint64(3000000001);
    // 2^53 itself still passes; above it a double can no longer hold every whole number, so
    // counting on by one would not be reliable.
    QTest::newRow("2^53") << qint64(1) << QVariant(qint64(1) << 53) << (qint64(1) << 53) + 1;
    // 9 under the first key beats 4 under the last, so the next point is 10 and not 5.
    QTest::newRow("highest under the first key") << qint64(9) << QVariant(qint64(4)) << qint64(10);
    QTest::newRow("beyond 2^53") << qint64(1) << QVariant(1e300) << qint64(0);
    QTest::newRow("a fraction") << qint64(1) << QVariant(2.5) << qint64(0);
    QTest::newRow("negative") << qint64(1) << QVariant(qint64(-3)) << qint64(0);
    // Text is not converted, even when it reads as a number.
    QTest::newRow("text") << qint64(1) << QVariant(QStringLiteral("7")) << qint64(0);
}

void RouteRecorderTest::resumeNumbersOnOnlyFromWholeStoredOrders()
{
    QFETCH(qint64, firstKeysOrder);
    QFETCH(QVariant, storedOrder);
    QFETCH(qint64, nextOrder);
    const QString key = QStringLiteral("1718352000-Trip");
    const QVariantMap stored{{QStringLiteral("-a"), QVariantMap{{QStringLiteral("Order"), firstKeysOrder}}},
                             {QStringLiteral("-b"), QVariantMap{{QStringLiteral("Order"), storedOrder}}}};
    // Stays false if the write fails, so the wait below runs out and the test stops before it
    // resumes from missing points.
    bool written = false;
    Database::database()->reference().child(QStringLiteral("install-1")).child(DatabaseNames::RouteList)
        .setValue(QVariantMap{{key, stored}}, [&written](std::optional<DatabaseError> error) { written = !error; });
    QVERIFY(runMainQueueUntil([&] { return written; }, 5000));

    UserDefaults::standard().setString(DefaultsKeys::RecordingRoute, key);
    RouteRecorder resumed(UserDefaults::standard(), Database::database()->reference());
    // Must be announced before the recorder can log it. Qt Test also fails the row if the warning
    // never comes, so this checks the message as well as hiding it.
    if (nextOrder == 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
            "^The recording \"1718352000-Trip\" is not continued: its point \"-b\" has .*, not a whole number from 0 "
            "to 9007199254740992\\. It goes on as the new route \"1718352001-Trip\"\\.$")));
    // True in the rows with bad numbering too: the recording goes on either way, only under
    // another key.
    QVERIFY(resumed.restore());
    for (double latitude : {47.0, 47.0002, 47.0004})
        resumed.record({fixAtLatitude(latitude)}, Readout);
    QVERIFY(runMainQueueUntil([&] { return resumed.storedPointCount() == 1; }, 5000));

    // The clock still stands at 1718352000, whose key is taken by the old route, so the new route
    // gets the next second.
    const QString writtenTo = nextOrder ? key : QStringLiteral("1718352001-Trip");
    QCOMPARE(resumed.routeKey(), writtenTo);
    const QVariantMap records = storedRecords(writtenTo, 0);
    // A continued route has its two stored points and the new one; a new route has only the new
    // one.
    QCOMPARE(records.size(), nextOrder ? 3 : 1);
    qint64 highest = 0;
    for (const QVariant &record : records)
        highest = std::max(highest, record.toMap().value("Order").toLongLong());
    QCOMPARE(highest, nextOrder ? nextOrder : 1);
    // The route that was not continued must be unchanged, with its odd order still in place.
    if (!nextOrder)
        QCOMPARE(storedRecords(key, 0), stored);
}

void RouteRecorderTest::storedNameThatCannotBeARouteKeyRestoresNothing_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("a number") << QVariant(qint64(1718352000));
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("no start time") << QVariant(QStringLiteral("Trip"));
    // A slash separates levels in a database path, so such a name would point below the route and
    // not at it.
    QTest::newRow("a path") << QVariant(QStringLiteral("1718352000-a/b"));
}

void RouteRecorderTest::storedNameThatCannotBeARouteKeyRestoresNothing()
{
    QFETCH(QVariant, stored);
    // The number is stored as an integer and not as its text, so the recorder meets a value of the
    // wrong type.
    if (stored.metaType().id() == QMetaType::LongLong)
        UserDefaults::standard().setInteger(DefaultsKeys::RecordingRoute, stored.toLongLong());
    else
        UserDefaults::standard().setString(DefaultsKeys::RecordingRoute, stored.toString());
    RouteRecorder restored(UserDefaults::standard(), Database::database()->reference());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be a route key")));
    QVERIFY(!restored.restore());
    QVERIFY(!restored.isRecording());
    // The unusable value is removed, so the next launch neither tries it nor warns about it again.
    QVERIFY(!UserDefaults::standard().contains(DefaultsKeys::RecordingRoute));
}

void RouteRecorderTest::failedWritesAreReportedOncePerRun()
{
    // A database that refuses every write.
    RouteRecorder failing(UserDefaults::standard(), Database::databaseWithURL(QStringLiteral("https://db.invalid"))->reference());
    QStringList reports;
    connect(&failing, &RouteRecorder::pointsNotStored, this, [&reports](const QString &reason) { reports << reason; });
    failing.start(Key);
    // Five distant fixes ask for three writes, all of which fail, so there are three chances for a
    // report.
    for (double latitude : {47.0, 47.0002, 47.0004, 47.0006, 47.0008})
        failing.record({fixAtLatitude(latitude)}, Readout);
    QVERIFY(runMainQueueUntil([&] { return !reports.isEmpty(); }, 5000));
    // Waits on after the first report, to give the other failed writes time to cause a second one.
    runMainQueueFor(200);
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().contains(QStringLiteral("db.invalid")));
    // The reason stays readable after the signal, until stop() clears it.
    QCOMPARE(failing.writeFailure(), reports.first());

    // The next recording gets its own report.
    failing.stop();
    QVERIFY(!failing.writeFailure());
    failing.start(QStringLiteral("1718352100-Next"));
    for (double latitude : {47.001, 47.0012, 47.0014})
        failing.record({fixAtLatitude(latitude)}, Readout);
    // Waits for exactly 2, one report from each run, so stop() must have allowed reporting again.
    QVERIFY(runMainQueueUntil([&] { return reports.size() == 2; }, 5000));
    // cleanup() stops only m_recorder, so this recorder has to be stopped here to take its key out
    // of the defaults.
    failing.stop();
}

QTEST_MAIN(RouteRecorderTest)
#include "test_route_recorder.moc"
