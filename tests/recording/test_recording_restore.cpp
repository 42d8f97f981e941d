/*
 * Checks that the app resumes a recording whose route key is already in the defaults at launch.
 * The key is stored first, then the app is launched, three fixes are delivered, and the route is
 * read back from the database under that same key.
 */
#include "screenkit/InstallKey.h"
#include "screenkit/StoredNames.h"
#include "app/cli/MapScreenDriver.h"
#include "platform/database/Database.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationService.h"
#include "platform/media/LottieAnimationView.h"
#include "platform/ui/UIButton.h"
#include "speedometer/MapViewController.h"
#include "support/LaunchedApp.h"

#include <QTest>

// A launch that finds a recording left running by an earlier process.
class RecordingRestoreTest : public QObject
{
    Q_OBJECT

private slots:
    void launchGoesOnWithTheStoredRouteKey();

private:
    // Not launched in initTestCase(), because the test has to store the key beforehand.
    LaunchedApp m_app;
};

void RecordingRestoreTest::launchGoesOnWithTheStoredRouteKey()
{
    const QString key = QStringLiteral("1718352000-Trip");
    UserDefaults::standard().setString(DefaultsKeys::RecordingRoute, key);
    QVERIFY(m_app.launch());
    MapViewController *map = m_app.map;

    // Launching must neither clear the key nor replace it with a new one.
    QCOMPARE(UserDefaults::standard().string(DefaultsKeys::RecordingRoute), key);
    QCOMPARE(map->recordButton->imageName(), QStringLiteral("ic_stop"));
    QVERIFY(!map->timeView->isHidden());
    QVERIFY(!map->gpsView->isHidden());
    QVERIFY(map->animationView && map->animationView->isAnimationPlaying());

    // 0.0002 degrees of latitude is about 22 m, above the 15 m limit, so the third fix writes the
    // one record awaited below.
    for (double latitude : {47.0, 47.0002, 47.0004})
        LocationService::shared().deliver(CLLocation({latitude, 15.0}, 5, 0, 10, QDateTime::currentDateTimeUtc()));
    QVERIFY(runMainQueueUntil([map] { return map->recorder().storedPointCount() == 1; }, 5000));

    std::optional<QVariant> route;
    Database::database()->reference().child(InstallKey::value()).child(DatabaseNames::RouteList).child(key)
        .observeSingleEvent(DataEventType::Value, [&route](const DataSnapshot &snapshot) { route = snapshot.value(); });
    QVERIFY(runMainQueueUntil([&] { return route.has_value(); }, 5000));
    const QVariantMap records = route->toMap();
    QCOMPARE(records.size(), 1);
    // Numbering continues after the highest stored Order; this route has no points yet, so it
    // begins at 1.
    QCOMPARE(records.first().toMap().value(QStringLiteral("Order")).toInt(), 1);
}

QTEST_MAIN(RecordingRestoreTest)
#include "test_recording_restore.moc"
