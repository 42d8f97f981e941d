/*
 * Runs recordings on the launched map screen and checks what they store, draw and show. start()
 * sets the clock and confirms the name dialog, deliver() pushes fixes through LocationService and
 * waits on the main queue for the writes, and storedRecords() reads the route back for comparison
 * with m_delivered. The first two fixes of a recording are only collected; after that a fix at
 * least 15 m from the last collected one writes that earlier fix's position, so records trail the
 * newest fix by one. All tests share one app, so init() has to undo what the test before left
 * behind.
 */
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationService.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKPolyline.h"
#include "platform/media/LottieAnimationView.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "screenkit/CoordinateText.h"
#include "speedometer/MapViewController.h"
#include "screenkit/RouteKey.h"
#include "support/LaunchedApp.h"

#include <QTest>

namespace {
// Holds the key of the running route. The tests take its presence in the defaults to mean that a
// recording is running.
const QString &RecordKey = DefaultsKeys::RecordingRoute;
constexpr double MetresPerDegreeLatitude = 111195.0;
// 13 x 3.6 is 46.8 and 13 x 2.237 is 29.08; the readout drops the fraction, so 46 and not 47 is
// expected.
constexpr double Speed = 13.0; // m/s: 46 km/h, 29 mph

// A fix `north` metres north of a fixed start point.
CLLocation fixAt(double north)
{
    // fixAt(20) lies at about 47.00018 degrees; longitude stays fixed, so the distance between two
    // fixes is the difference of their `north` values. The timestamp comes from Clock, which
    // start() sets, so a record's Time can be compared with a fixed text.
    return CLLocation({47.0 + north / MetresPerDegreeLatitude, 15.0}, 5, 0, Speed, Clock::now());
}

// Takes latitude first, as the fix gives it, but the resulting text has longitude first.
QString positionText(const CLLocation &fix)
{
    return CoordinateText::position(fix.coordinate().latitude, fix.coordinate().longitude);
}

// The route's records as stored, ordered by "Order".
QList<QVariantMap> storedRecords(const QString &routeKey)
{
    // Stays empty until the callback has run. A route that does not exist also calls back, with a
    // value that turns into an empty map, so "nothing stored" and "no answer yet" remain distinct.
    std::optional<QVariant> value;
    Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteList).child(routeKey)
        .observeSingleEvent(DataEventType::Value, [&value](const DataSnapshot &snapshot) { value = snapshot.value(); });
    // qFail() records the failure without leaving the function, and QFAIL cannot be used here
    // because it returns no value. After a timeout the list is therefore empty.
    if (!runMainQueueUntil([&] { return value.has_value(); }, 5000))
        QTest::qFail("the stored records were never read", __FILE__, __LINE__);
    QList<QVariantMap> records;
    for (const QVariant &record : value.value_or(QVariant()).toMap())
        records << record.toMap();
    // The map iterates by child key, which says nothing about the order in which the points were
    // recorded.
    std::sort(records.begin(), records.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value("Order").toInt() < b.value("Order").toInt();
    });
    return records;
}
}

class RecordingTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds these slots by name: initTestCase() runs once, init() before each test and again
    // before each data row, and a slot ending in _data supplies the rows of its namesake.
    void initTestCase();
    void init();
    void firstRecordComesAtTheThirdDistantFix();
    void nearbyFixesWriteNothingAndDrawNothingNew();
    void theTrackGrowsAsOneLine();
    void stopAndStartAgainRestartsOrderAndDistance();
    void unitChangeMidRecordingChangesUnitAndSpeed();
    void returningToTheScreenKeepsTheDistance();
    void refusedNameReopensTheDialog_data();
    void refusedNameReopensTheDialog();
    void cancelStartsNothing();

private:
    // Confirms `name` in the record dialog at `msecs` since 1970; the route key it stored.
    QString start(const QString &name, qint64 msecs);
    void deliver(const QList<double> &norths);
    QList<CLLocation> m_delivered;

    LaunchedApp m_app;
    // Borrowed from m_app, and set only once the launch has succeeded.
    MapViewController *m_map = nullptr;
};

void RecordingTest::initTestCase()
{
    QVERIFY(m_app.launch());
    m_map = m_app.map;
}

void RecordingTest::init()
{
    // A test may end, or fail, with its recording still running. Without this stop the next tap on
    // the record button would not open the name dialog.
    if (UserDefaults::standard().contains(RecordKey))
        QVERIFY(MapScreenDriver::stopRecording(m_map));
    // The unit test leaves mph behind. Storing the setting is not enough, as the screen has to be
    // told to take it up.
    UserDefaults::standard().setString(DefaultsKeys::SpeedUnit, QStringLiteral("km/h"));
    m_map->refreshSpeedUnitValueWithNotification();
    m_delivered.clear();
}

QString RecordingTest::start(const QString &name, qint64 msecs)
{
    // Must come before the dialog is confirmed, because the route key is built from the time of
    // the start.
    Clock::setSimulatedTime(QDateTime::fromMSecsSinceEpoch(msecs));
    if (!MapScreenDriver::startRecording(m_map, name))
        return {};
    return UserDefaults::standard().string(RecordKey).value_or(QString());
}

// Feeds fixes as the location source would and waits until their records are stored.
void RecordingTest::deliver(const QList<double> &norths)
{
    // Not every fix writes a record, so the number to wait for is taken from the rise in order().
    // In a new recording {0, 20, 40, 50} raises it by one: two fixes are only collected, 40
    // writes, and 50 is too near.
    const int orderBefore = m_map->recorder().order();
    const int storedBefore = m_map->recorder().storedPointCount();
    for (double north : norths) {
        m_delivered << fixAt(north);
        LocationService::shared().deliver(m_delivered.last());
    }
    // Read before the main queue runs: the fixes are handled inside LocationService's deliver(),
    // while the confirmations arrive later through the queue. Without a recording this is 0 and
    // there is nothing to wait for.
    const int written = m_map->recorder().order() - orderBefore;
    if (!runMainQueueUntil([&] { return m_map->recorder().storedPointCount() >= storedBefore + written; }, 5000))
        QTest::qFail("the written records were never confirmed", __FILE__, __LINE__);
}

void RecordingTest::firstRecordComesAtTheThirdDistantFix()
{
    // The key takes the whole seconds of the start: 0.6 s past them is still the same second.
    const QString key = start(QStringLiteral("Trip"), 1718352000600);
    QCOMPARE(key, QStringLiteral("1718352000-Trip"));
    QCOMPARE(m_map->recordButton->imageName(), QStringLiteral("ic_stop"));
    QVERIFY(!m_map->timeView->isHidden());
    QVERIFY(!m_map->gpsView->isHidden());
    QVERIFY(m_map->animationView && m_map->animationView->isAnimationPlaying());

    deliver({0, 20});
    QVERIFY(storedRecords(key).isEmpty());
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.0 km"));

    deliver({40});
    const QList<QVariantMap> records = storedRecords(key);
    QCOMPARE(records.size(), 1);
    const QVariantMap &first = records.first();
    QCOMPARE(first.value("Order").toInt(), 1);
    // The fix at 40 triggers the write, but the position stored is that of the fix at 20.
    QCOMPARE(first.value("XY").toString(), positionText(m_delivered.at(1)));
    QCOMPARE(first.value("Speed").toString(), QStringLiteral("46"));
    QCOMPARE(first.value("UnitLabel").toString(), QStringLiteral("km/h"));
    // 08:00 UTC, written in the local time of the tests' zone (UTC+3).
    QCOMPARE(first.value("Time").toString(), QStringLiteral("14.06.2024 11:00"));
    QCOMPARE(first.size(), 5);
    // Three fixes span 40 m, yet only one 20 m step counts so far, as the distance grows with the
    // records.
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.02 km"));
    QCOMPARE(m_map->mapkit->userTrackingMode(), int(MKMapView::TrackingNone));
}

void RecordingTest::nearbyFixesWriteNothingAndDrawNothingNew()
{
    const QString key = start(QStringLiteral("Stand still"), 1718353000000);
    deliver({0, 20, 40, 50});
    const qsizetype overlays = m_map->mapkit->overlays().size();
    // These lie 5, 14.5 and 10 m from the fix at 40, all under the 15 m limit. Together with 50
    // they are dropped, which leaves 0, 20 and 40 as the three collected fixes.
    deliver({45, 54.5, 30});
    QCOMPARE(storedRecords(key).size(), 1);
    QCOMPARE(m_map->recorder().collectedCount(), 3);
    QCOMPARE(m_map->mapkit->overlays().size(), overlays);

    // Measured against the last collected fix (40), not the last dropped one (30).
    deliver({56});
    const QList<QVariantMap> records = storedRecords(key);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.last().value("Order").toInt(), 2);
    QCOMPARE(records.last().value("XY").toString(), positionText(m_delivered.at(2)));
    // 36 m is 0.036 km, shown rounded to two decimals.
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.04 km")); // 20 m, then 16 m from the fix at 40
}

// Each stretch that starts where the last one ended extends the same line (a stretch ends at the
// last collected fix before the newest); a new recording starts a line of its own.
void RecordingTest::theTrackGrowsAsOneLine()
{
    const qsizetype before = m_map->mapkit->overlays().size();
    start(QStringLiteral("One line"), 1718354000);
    deliver({0, 20, 40, 60, 80});
    QCOMPARE(m_map->mapkit->overlays().size(), before + 1);
    const auto *line = dynamic_cast<const MKPolyline *>(m_map->mapkit->overlays().last());
    QVERIFY(line);
    // Five collected fixes give a line of four points, 0 to 60; the one at 80 would join only with
    // the next distant fix.
    QList<CLLocationCoordinate2D> expected;
    for (const CLLocation &fix : m_delivered.mid(0, m_delivered.size() - 1))
        expected << fix.coordinate();
    QCOMPARE(line->coordinates(), expected);

    QVERIFY(MapScreenDriver::stopRecording(m_map));
    start(QStringLiteral("Next line"), 1718355000);
    deliver({100, 120, 140});
    QCOMPARE(m_map->mapkit->overlays().size(), before + 2);
    // The points at 100 and 120. The finished line of the first recording stays on the map, hence
    // two overlays more than at the beginning.
    QCOMPARE(dynamic_cast<const MKPolyline *>(m_map->mapkit->overlays().last())->pointCount(), 2);
}

void RecordingTest::stopAndStartAgainRestartsOrderAndDistance()
{
    const QString firstKey = start(QStringLiteral("Trip"), 1718354000000);
    deliver({0, 20, 40, 60});
    QCOMPARE(storedRecords(firstKey).size(), 2);
    QVERIFY(MapScreenDriver::stopRecording(m_map));
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.0 km"));
    QCOMPARE(m_map->recordButton->imageName(), QStringLiteral("ic_start"));
    QVERIFY(m_map->timeView->isHidden());
    QVERIFY(!m_map->animationView->isAnimationPlaying());

    deliver({80, 100}); // no recording: nothing written anywhere
    QCOMPARE(storedRecords(firstKey).size(), 2);

    // An empty name is accepted, and the key then ends with its hyphen.
    const QString secondKey = start(QString(), 1718354100000);
    QCOMPARE(secondKey, QStringLiteral("1718354100-"));
    deliver({120, 140, 160});
    const QList<QVariantMap> records = storedRecords(secondKey);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().value("Order").toInt(), 1);
    // The second-to-last fix, at 140. The fixes at 80 and 100, delivered between the recordings,
    // must not count towards the two that a new recording only collects.
    QCOMPARE(records.first().value("XY").toString(), positionText(m_delivered.at(m_delivered.size() - 2)));
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.02 km"));
}

void RecordingTest::unitChangeMidRecordingChangesUnitAndSpeed()
{
    const QString key = start(QStringLiteral("Units"), 1718355000000);
    deliver({0, 20, 40});
    // A record keeps the unit in force when it was written, so the switch affects the second
    // record and leaves the first as stored.
    QVERIFY(MapScreenDriver::switchUnit(m_map, QStringLiteral("mph")));
    deliver({60});
    const QList<QVariantMap> records = storedRecords(key);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).value("UnitLabel").toString(), QStringLiteral("km/h"));
    QCOMPARE(records.at(0).value("Speed").toString(), QStringLiteral("46"));
    QCOMPARE(records.at(1).value("UnitLabel").toString(), QStringLiteral("mph"));
    QCOMPARE(records.at(1).value("Speed").toString(), QStringLiteral("29"));
}

void RecordingTest::returningToTheScreenKeepsTheDistance()
{
    const QString key = start(QStringLiteral("Away"), 1718356000000);
    deliver({0, 20, 40, 60});
    const QString shown = m_map->kmCalculateLabel->text();
    QCOMPARE(shown, QStringLiteral("0.04 km"));
    // Counted before the screen appears again, to show that viewWillAppear() does not add the
    // parts of the time view a second time.
    const qsizetype timeViewParts = m_map->timeView->subviews().size();
    m_map->viewWillAppear(false);
    QCOMPARE(m_map->kmCalculateLabel->text(), shown);
    QVERIFY(m_map->animationView->isAnimationPlaying());
    QCOMPARE(m_map->timeView->subviews().size(), timeViewParts);
    deliver({80});
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.06 km"));
    QCOMPARE(storedRecords(key).size(), 3);
}

void RecordingTest::refusedNameReopensTheDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Builds the expected message. A printable character is shown in curly quotes, a control
    // character by its code point, since it could not be seen.
    const auto forbidden = [](const QString &character) {
        return QStringLiteral("A name cannot contain %1: . # $ [ ] / and control characters are not allowed.")
            .arg(character);
    };
    QTest::newRow("dot") << "Home.work" << forbidden(QStringLiteral("\u201c.\u201d"));
    // Both "/" and "$" are forbidden; the message names the one that comes first in the name.
    QTest::newRow("slash would split the key, first of two") << "a/b$" << forbidden(QStringLiteral("\u201c/\u201d"));
    QTest::newRow("control character") << "line\nbreak" << forbidden(QStringLiteral("U+000A"));
    // The limit applies to the whole key, 768 bytes including the seconds and the hyphen, so 800
    // letters exceed it on their own.
    QTest::newRow("too long") << QString(800, QLatin1Char('x')) << QStringLiteral("This name is too long.");
}

void RecordingTest::refusedNameReopensTheDialog()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Clock::setSimulatedTime(QDateTime::fromSecsSinceEpoch(1718357000));
    m_map->recordButton->touchUpInside();
    UIAlertController *dialog = MapScreenDriver::topAlert();
    QVERIFY(dialog);
    QCOMPARE(dialog->message(), localized(QStringLiteral("Name")));
    dialog->textFields().constFirst()->setText(name);
    QVERIFY(MapScreenDriver::answerAlert(dialog, QStringLiteral("Ok")));

    UIAlertController *again = MapScreenDriver::topAlert();
    QVERIFY(again);
    QCOMPARE(again->title(), localized(QStringLiteral("Record")));
    QCOMPARE(again->message(), message);
    // The refused text is kept, so the user can correct it instead of typing it again.
    QCOMPARE(again->textFields().constFirst()->text(), name);
    QVERIFY(!UserDefaults::standard().contains(RecordKey));
    QVERIFY(MapScreenDriver::answerAlert(again, QStringLiteral("Cancel")));
    // Fixes arriving after the refusal must not bring a recording to life.
    deliver({0, 20, 40});
    QVERIFY(!UserDefaults::standard().contains(RecordKey));
}

void RecordingTest::cancelStartsNothing()
{
    m_map->recordButton->touchUpInside();
    UIAlertController *dialog = MapScreenDriver::topAlert();
    QVERIFY(dialog);
    QCOMPARE(dialog->textFields().constFirst()->placeholder(), localized(QStringLiteral("Enter name")));
    // A valid name is entered, so that only the answer Cancel can be what prevents the recording.
    dialog->textFields().constFirst()->setText(QStringLiteral("Trip"));
    QVERIFY(MapScreenDriver::answerAlert(dialog, QStringLiteral("Cancel")));
    QVERIFY(!MapScreenDriver::topAlert());
    QVERIFY(!UserDefaults::standard().contains(RecordKey));
    QCOMPARE(m_map->recordButton->imageName(), QStringLiteral("ic_start"));
}

// The class is declared in this source file, so its moc output has to be included after it;
// otherwise its meta-object would be undefined at link time.
QTEST_MAIN(RecordingTest)
#include "test_recording.moc"
