/*
 * Checks the speed unit setting from the stored text through the settings screen to the map and
 * the recorded points. The unit lives in the defaults under `UnitKey`; a tap on a segment stores
 * it and the map follows, while a test that writes the entry itself posts "setupSpeed" for the
 * map. The tests share one app and its defaults, so those that depend on a certain unit set it
 * first, except for the first test, which looks at what the launch stored.
 */
#include "MenuFixture.h"
#include "menu/SettingsBuilder.h"
#include "menu/SettingsViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "screenkit/StoredNames.h"

namespace {
const QString &UnitKey = DefaultsKeys::SpeedUnit;

// A fix of 20 m/s (72 km/h, 45 mph), each `step` about 111 m further north.
void deliverFix(int step = 0)
{
    // Step 4, for example, lies at 41.004 degrees north and is stamped 4 seconds ahead, so rising
    // steps advance in both place and time.
    LocationService::shared().deliver(
        CLLocation({41.0 + step * 0.001, 29.0}, 5, 0, 20, QDateTime::currentDateTimeUtc().addSecs(step)));
}

// The unit of each stored point of `route`, in recording order.
QStringList storedUnits(const QString &route)
{
    // Sorted by the number in "Order", so `values()` gives the recording order whatever the
    // points' keys are.
    QMap<qint64, QString> units;
    bool done = false;
    RouteArchiveFixture::routes().child(route).observeSingleEvent(DataEventType::Value, [&](const DataSnapshot &snapshot) {
        for (const QVariant &record : snapshot.value().toMap())
            units.insert(record.toMap().value("Order").toLongLong(), record.toMap().value("UnitLabel").toString());
        done = true;
    });
    // Aborts, since an empty list would look like a route without points.
    if (!runMainQueueUntil([&] { return done; }))
        qFatal("database read timed out");
    return units.values();
}
}

class SettingsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_app.launch()); }
    void cleanup() { m_app.popToMap(); }
    // Has to stay the first test: Qt Test runs the slots in the order of their declaration, and
    // the later ones overwrite the unit that the launch stored.
    void freshInstallShowsKilometres();
    void segmentFollowsTheStoredText_data();
    void segmentFollowsTheStoredText();
    void choosingASegmentStoresItAndTheMapFollows_data();
    void choosingASegmentStoresItAndTheMapFollows();
    void segmentColours();
    void nextRecordedPointsTakeTheNewUnit();

private:
    // Goes straight to the settings screen without the menu; null when it could not be shown.
    SettingsViewController *openSettings()
    {
        auto *settings = SettingsBuilder::make();
        return m_app.show(settings) ? settings : nullptr;
    }

    MenuFixture m_app;
};

// The map screen stored "km/h" on its first load; the settings screen finds it.
void SettingsScreenTest::freshInstallShowsKilometres()
{
    SettingsViewController *settings = m_app.openSettingsFromMenu();
    QVERIFY(settings);
    QCOMPARE(UserDefaults::standard().string(UnitKey), QStringLiteral("km/h"));
    QCOMPARE(settings->speedUnitSegment->selectedSegmentIndex(), 0);
    QCOMPARE(settings->speedLabel->text(), QStringLiteral("Speed"));
}

void SettingsScreenTest::segmentFollowsTheStoredText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("segment");
    // Only this exact text selects segment 0. The rows below, down to a missing entry, all end at
    // segment 1.
    QTest::newRow("km/h") << QVariant(QStringLiteral("km/h")) << 0;
    QTest::newRow("mph") << QVariant(QStringLiteral("mph")) << 1;
    QTest::newRow("other case") << QVariant(QStringLiteral("KM/H")) << 1;
    QTest::newRow("other text") << QVariant(QStringLiteral("knots")) << 1;
    QTest::newRow("not text") << QVariant(1) << 1;
    QTest::newRow("nothing") << QVariant() << 1;
}

void SettingsScreenTest::segmentFollowsTheStoredText()
{
    QFETCH(QVariant, stored);
    QFETCH(int, segment);
    // An invalid value stands for a missing entry. The integer is stored as an integer, so that
    // the screen meets an entry that is not text.
    if (!stored.isValid())
        UserDefaults::standard().remove(UnitKey);
    else if (stored.typeId() == QMetaType::Int)
        UserDefaults::standard().setInteger(UnitKey, stored.toInt());
    else
        UserDefaults::standard().setString(UnitKey, stored.toString());
    SettingsViewController *settings = openSettings();
    QVERIFY(settings);
    QCOMPARE(settings->speedUnitSegment->selectedSegmentIndex(), segment);
    // Leaves the usual unit behind for the tests that follow.
    UserDefaults::standard().setString(UnitKey, QStringLiteral("km/h"));
}

void SettingsScreenTest::choosingASegmentStoresItAndTheMapFollows_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("segment");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("speed");
    // The fix carries 20 m/s: times 3.6 that is 72 km/h, and times 2.237 it is 44.7 mph, shown as
    // 45.
    QTest::newRow("to mph") << "km/h" << 1 << "mph" << "45";
    QTest::newRow("to km/h") << "mph" << 0 << "km/h" << "72";
}

void SettingsScreenTest::choosingASegmentStoresItAndTheMapFollows()
{
    QFETCH(QString, before);
    QFETCH(int, segment);
    QFETCH(QString, stored);
    QFETCH(QString, speed);
    UserDefaults::standard().setString(UnitKey, before);
    // The entry was written without the settings screen, so the map is told by hand; the next
    // check makes sure it starts from the old unit.
    NotificationCenter::defaultCenter().post(QStringLiteral("setupSpeed"));
    QCOMPARE(m_app.map()->speedUnitLabel->text(), before);
    SettingsViewController *settings = openSettings();
    QVERIFY(settings);
    // No notification is posted here: the tap alone has to store the unit and change the map's
    // label.
    settings->speedUnitSegment->userSelect(segment);
    QCOMPARE(UserDefaults::standard().string(UnitKey), stored);
    QCOMPARE(m_app.map()->speedUnitLabel->text(), stored);
    deliverFix();
    QCOMPARE(m_app.map()->speedNewlabelValue->text(), speed);
}

void SettingsScreenTest::segmentColours()
{
    SettingsViewController *settings = openSettings();
    QVERIFY(settings);
    const QColor blue(75, 109, 255);
    QCOMPARE(settings->speedUnitSegment->titleColor(), blue);
    QCOMPARE(settings->speedUnitSegment->selectedTitleColor(), QColor(Qt::white));
    QCOMPARE(settings->speedUnitSegment->borderColor(), blue);
    QCOMPARE(settings->speedUnitSegment->layerBackgroundColor(), QColor(Qt::white));
}

void SettingsScreenTest::nextRecordedPointsTakeTheNewUnit()
{
    UserDefaults::standard().setString(UnitKey, QStringLiteral("km/h"));
    NotificationCenter::defaultCenter().post(QStringLiteral("setupSpeed"));
    MapViewController *map = m_app.map();
    QVERIFY(MapScreenDriver::startRecording(map, QStringLiteral("Unit change")));
    // Read while the recording runs, because the entry does not outlast it.
    const QString route = UserDefaults::standard().string(DefaultsKeys::RecordingRoute).value_or(QString());
    for (int step = 0; step < 3; ++step)
        deliverFix(step);
    SettingsViewController *settings = openSettings();
    QVERIFY(settings);
    settings->speedUnitSegment->userSelect(1);
    // Goes on counting from the first loop, so place and time keep advancing: steps 0 to 2 fall
    // under km/h, 3 and 4 under mph.
    for (int step = 3; step < 5; ++step)
        deliverFix(step);
    m_app.popToMap();
    QVERIFY(MapScreenDriver::stopRecording(map));
    // The points must have reached the database before they are read back.
    Database::database()->waitUntilIdle();
    const QStringList units = storedUnits(route);
    // With a single point, first and last would be the same record. Five are not demanded, as a
    // fix does not always write a point.
    QVERIFY2(units.size() >= 2, qPrintable(units.join(u',')));
    QCOMPARE(units.first(), QStringLiteral("km/h"));
    QCOMPARE(units.last(), QStringLiteral("mph"));
}

QTEST_MAIN(SettingsScreenTest)
#include "test_settings_screen.moc"
