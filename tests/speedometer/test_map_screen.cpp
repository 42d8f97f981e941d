/*
 * Drives the map screen of a launched app by pressing its buttons, answering its alerts and
 * delivering made-up fixes, then reads labels, images and stored settings. One screen serves all
 * the tests and Qt Test runs them in the order of declaration, so a test that changes the unit,
 * display mode, basemap or permission has to put it back. Fixes go through the shared
 * LocationService and reach the labels before deliver() returns, so the checks follow without
 * waiting. The first test reads the state left by the launch and must stay ahead of those that
 * change it.
 */
#include "app/cli/MapScreenDriver.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PlatformPermissions.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationService.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIStackView.h"
#include "screenkit/StoredNames.h"
#include "speedometer/MapBuilder.h"
#include "speedometer/MapViewController.h"
#include "support/LaunchedApp.h"

#include <QTest>

namespace {
// These are references, so nothing is copied during static initialisation, when a string defined
// in another source file might not be constructed yet.
const QString &UnitKey = DefaultsKeys::SpeedUnit;
const QString &ModeKey = DefaultsKeys::DisplayMode;

// Speed comes first here, while CLLocation takes the accuracy before the speed. The position is
// the same for each fix, so these tests add no movement.
void deliverFix(double speed, double accuracy)
{
    LocationService::shared().deliver(CLLocation({47.07, 15.43}, accuracy, 0, speed, QDateTime::currentDateTimeUtc()));
}

// Null when the screen presents nothing or something other than an alert, as qobject_cast passes
// null through.
UIAlertController *alertOn(UIViewController *screen)
{
    return qobject_cast<UIAlertController *>(screen->presentedViewController());
}

// QVERIFY returns from this helper only: after a failure the test is marked as failed, but the
// caller's next lines still run.
void answer(UIViewController *screen, const QString &title)
{
    QVERIFY(MapScreenDriver::answerAlert(alertOn(screen), title));
}
}

class MapScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unitCaptionStoresKmhWhenNothingIsStored();
    void speedFigureFollowsTheUnit_data();
    void speedFigureFollowsTheUnit();
    void accuracyIndicator_data();
    void accuracyIndicator();
    void unitDialogSwitchesBothWays();
    void displayModeTogglesAndRestores();
    void basemapAlternates();
    void mainStackAxisFollowsTheSize();
    void locateMeExplainsMissingPermission();

private:
    LaunchedApp m_app;
    // Borrowed from m_app, which is declared first and holds the launched screen for as long as
    // the tests run.
    MapViewController *m_map = nullptr;
};

void MapScreenTest::initTestCase()
{
    QVERIFY(m_app.launch());
    m_map = m_app.map;
}

void MapScreenTest::unitCaptionStoresKmhWhenNothingIsStored()
{
    // The caption shows km/h and the same text is in the defaults, so loading the screen has
    // written the unit and not just fallen back to it for display.
    QCOMPARE(m_map->speedUnitLabel->text(), QStringLiteral("km/h"));
    QCOMPARE(UserDefaults::standard().string(UnitKey), QStringLiteral("km/h"));
    QCOMPARE(m_map->kmCalculateLabel->text(), QStringLiteral("0.0 km"));
    QCOMPARE(m_map->gpsImageView->imageName(), QStringLiteral("ic_gpsFull"));
    QCOMPARE(UserDefaults::standard().string(ModeKey), QStringLiteral("mapScreen"));
}

void MapScreenTest::speedFigureFollowsTheUnit_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("figure");
    // 20 m/s times 3.6 is 72 km/h, and 72 / 1.6 is exactly 45 mph; the other mph rows fit the same
    // factor.
    QTest::newRow("20 m/s km/h") << 20.0 << "km/h" << "72";
    QTest::newRow("20 m/s mph") << 20.0 << "mph" << "45";
    // 36 km/h / 1.6 is 22.5, a tie that goes to the even 22; rounding half up would show 23.
    QTest::newRow("10 m/s mph rounds half to even") << 10.0 << "mph" << "22";
    QTest::newRow("0.2 m/s km/h") << 0.2 << "km/h" << "0";
    QTest::newRow("0.2 m/s mph") << 0.2 << "mph" << "0";
    // mph follows the whole km/h: 0.9 km/h is 0, so 0.56 mph shows 0 too; 1.08 km/h lets 0.68 mph round up.
    QTest::newRow("0.25 m/s mph follows km/h to 0") << 0.25 << "mph" << "0";
    QTest::newRow("0.3 m/s mph rounds up") << 0.3 << "mph" << "1";
    // A negative speed means that the fix has none, and it shows as 0 in either unit.
    QTest::newRow("no speed km/h") << -1.0 << "km/h" << "0";
    QTest::newRow("no speed mph") << -1.0 << "mph" << "0";
    // 27.9 m/s is 100.44 km/h, cut to 100.
    QTest::newRow("27.9 m/s km/h truncates") << 27.9 << "km/h" << "100";
    // The mph figure starts from the unrounded km/h: 100.44 / 1.6 is 62.775, which gives 63.
    // Starting from the 100 shown would give 62.5, and so 62.
    QTest::newRow("27.9 m/s mph rounds") << 27.9 << "mph" << "63";
    // The empty unit stands for a stored value that is not text; the test stores the integer 1 in
    // its place.
    QTest::newRow("unit not text reads as mph") << 20.0 << "" << "45";
    // No speed overflows the figure: a cast of a huge double gave "-9223372036854775808".
    QTest::newRow("1e308 m/s km/h") << 1e308 << "km/h" << "9200000000000000000";
    // The km/h value is capped before the division: 9.2e18 / 1.6 is 5.75e18. The cap lies just
    // under the largest 64-bit integer, about 9.22e18.
    QTest::newRow("1e308 m/s mph") << 1e308 << "mph" << "5750000000000000000";
    // Infinity is not capped as 1e308 is; like NaN, it shows as no speed.
    QTest::newRow("infinite km/h") << qInf() << "km/h" << "0";
    QTest::newRow("not a number mph") << qQNaN() << "mph" << "0";
}

void MapScreenTest::speedFigureFollowsTheUnit()
{
    QFETCH(double, speed);
    QFETCH(QString, unit);
    QFETCH(QString, figure);
    if (unit.isEmpty())
        UserDefaults::standard().setInteger(UnitKey, 1);
    else
        UserDefaults::standard().setString(UnitKey, unit);
    // Red is set first so that the green found below must come from this fix and not from an
    // earlier one.
    m_map->speedNewlabelValue->setTextColor(Qt::red);
    deliverFix(speed, 5);
    QCOMPARE(m_map->speedNewlabelValue->text(), figure);
    QCOMPARE(m_map->speedNewlabelValue->textColor(), QColor::fromRgbF(0, 1, 0, 1));
    UserDefaults::standard().setString(UnitKey, QStringLiteral("km/h"));
}

void MapScreenTest::accuracyIndicator_data()
{
    QTest::addColumn<double>("accuracy");
    QTest::addColumn<QString>("image");
    // The accuracy is cut to whole metres before it is sorted: 20.9 counts as 20 and is still
    // full, while 21 is the first middle value.
    QTest::newRow("20.9 m truncates to 20") << 20.9 << "ic_gpsFull";
    QTest::newRow("21 m") << 21.0 << "ic_gps_middle";
    // 45.5 is cut to 45, the last middle value; rounding would make it 46, which is low.
    QTest::newRow("45.5 m") << 45.5 << "ic_gps_middle";
    QTest::newRow("46 m") << 46.0 << "ic_gpsLow";
    QTest::newRow("5500.9 m") << 5500.9 << "ic_gpsLow";
    // The low range has an upper end between 5500 and 6000 m; beyond it the image is full again,
    // as it is for an unknown accuracy.
    QTest::newRow("6000 m") << 6000.0 << "ic_gpsFull";
    QTest::newRow("unknown") << -1.0 << "ic_gpsFull";
    // Neither this value nor NaN fits an integer, so the cut to whole metres has to cope with
    // both.
    QTest::newRow("1e300 m") << 1e300 << "ic_gpsFull";
    QTest::newRow("not a number") << qQNaN() << "ic_gpsFull";
}

void MapScreenTest::accuracyIndicator()
{
    QFETCH(double, accuracy);
    QFETCH(QString, image);
    deliverFix(10, accuracy);
    QCOMPARE(m_map->gpsImageView->imageName(), image);
}

void MapScreenTest::unitDialogSwitchesBothWays()
{
    // Sets the unit itself, so the dialog's first question does not depend on which test ran
    // before.
    UserDefaults::standard().setString(UnitKey, QStringLiteral("km/h"));
    m_map->topStackView->rendererDidTap();
    QCOMPARE(alertOn(m_map)->message(), QStringLiteral("Do you want to change the speed unit to MPH?"));
    // "No" must leave the stored unit alone; the next tap therefore asks about MPH again.
    answer(m_map, QStringLiteral("No"));
    QCOMPARE(UserDefaults::standard().string(UnitKey), QStringLiteral("km/h"));

    m_map->topStackView->rendererDidTap();
    QCOMPARE(alertOn(m_map)->title(), QStringLiteral("Alert"));
    answer(m_map, QStringLiteral("Yes"));
    QCOMPARE(UserDefaults::standard().string(UnitKey), QStringLiteral("mph"));
    // The caption changes with the answer, whereas the figure is checked after a new fix: 20 m/s
    // gives 45.
    QCOMPARE(m_map->speedUnitLabel->text(), QStringLiteral("mph"));
    deliverFix(20, 5);
    QCOMPARE(m_map->speedNewlabelValue->text(), QStringLiteral("45"));

    m_map->topStackView->rendererDidTap();
    QCOMPARE(alertOn(m_map)->message(), QStringLiteral("Do you want to change the speed unit to KM/H?"));
    // The second switch also brings the shared screen back to km/h for the tests that follow.
    answer(m_map, QStringLiteral("Yes"));
    QCOMPARE(m_map->speedUnitLabel->text(), QStringLiteral("km/h"));
}

void MapScreenTest::displayModeTogglesAndRestores()
{
    // Two buttons share the toggle: fullScreenButton leaves the map for the speed display, and
    // fullScreenButton1, visible only there, leads back.
    m_map->fullScreenButton->touchUpInside();
    QCOMPARE(UserDefaults::standard().string(ModeKey), QStringLiteral("speedScreen"));
    // The list names its type because the buttons, the map and the stack have different pointer
    // types, from which no common one could be deduced.
    for (UIView *hidden : std::initializer_list<UIView *>{m_map->mapkit, m_map->archiveButton, m_map->photoButton,
                                                           m_map->basemapButton, m_map->menuButton,
                                                           m_map->locationButton, m_map->bottomStackView})
        QVERIFY(hidden->isHidden());
    QVERIFY(!m_map->fullScreenButton1->isHidden());
    QVERIFY(!m_map->speedNewView->isHidden());
    QCOMPARE(m_map->fullScreenButton1->imageName(), QStringLiteral("ic_min"));

    // A new screen restores the stored mode, with the toggles' images of the layout.
    std::unique_ptr<MapViewController> restored(MapBuilder::make());
    // Calling view() loads the screen, which is when it reads the stored mode; no button is
    // pressed on this one.
    restored->view();
    QVERIFY(restored->mapkit->isHidden());
    QVERIFY(!restored->fullScreenButton1->isHidden());
    // A press gave the first screen ic_min on fullScreenButton1, while a restored screen keeps the
    // image from the layout.
    QCOMPARE(restored->fullScreenButton->imageName(), QStringLiteral("ic_full"));

    m_map->fullScreenButton1->touchUpInside();
    QCOMPARE(UserDefaults::standard().string(ModeKey), QStringLiteral("mapScreen"));
    QVERIFY(!m_map->mapkit->isHidden());
    QVERIFY(m_map->fullScreenButton1->isHidden());
    QCOMPARE(m_map->fullScreenButton->imageName(), QStringLiteral("ic_full"));
    QCOMPARE(m_map->fullScreenButton1->imageName(), QStringLiteral("ic_full"));

    // An unknown stored mode is left as it is and shows the map.
    UserDefaults::standard().setString(ModeKey, QStringLiteral("other"));
    // Neither of the two known modes is stored, so the press has nothing to switch from: the text
    // stays and the map stays visible.
    m_map->fullScreenButton->touchUpInside();
    QCOMPARE(UserDefaults::standard().string(ModeKey), QStringLiteral("other"));
    QVERIFY(!m_map->mapkit->isHidden());
    // Puts a known mode back, since the buttons would not react to "other" in later tests.
    UserDefaults::standard().setString(ModeKey, QStringLiteral("mapScreen"));
}

void MapScreenTest::basemapAlternates()
{
    QCOMPARE(m_map->mapkit->mapType(), 0);
    QList<int> seen;
    for (int press = 0; press < 3; ++press) {
        // Presses switch between types 0 and 1, so three of them from 0 give 1, 0, 1.
        m_map->basemapButton->touchUpInside();
        seen << m_map->mapkit->mapType();
    }
    QCOMPARE(seen, (QList<int>{1, 0, 1}));
    // The fourth press returns the map to type 0, where this test found it.
    m_map->basemapButton->touchUpInside();
}

void MapScreenTest::mainStackAxisFollowsTheSize()
{
    // Only a size wider than it is high lays the stack out horizontally; the square 500 by 500
    // below counts as vertical.
    m_map->viewWillTransitionToSize(QSizeF(844, 390));
    QCOMPARE(m_map->mainStackView->axis(), int(UIStackView::Horizontal));
    m_map->viewWillTransitionToSize(QSizeF(390, 844));
    QCOMPARE(m_map->mainStackView->axis(), int(UIStackView::Vertical));
    m_map->viewWillTransitionToSize(QSizeF(500, 500));
    QCOMPARE(m_map->mainStackView->axis(), int(UIStackView::Vertical));
}

void MapScreenTest::locateMeExplainsMissingPermission()
{
    const auto camera = m_map->mapkit->camera();
    m_map->locationButton->touchUpInside();
    // While the location may be used, a press opens no alert and leaves the camera's latitude as
    // it was.
    QVERIFY(!m_map->presentedViewController());
    QCOMPARE(m_map->mapkit->camera().centerCoordinate.latitude, camera.centerCoordinate.latitude);

    // With status 2 the same press has to explain itself in an alert. The permissions object is
    // shared, so the status is changed again at the end.
    PlatformPermissions::shared().setStatus(PermissionKind::Location, 2);
    m_map->locationButton->touchUpInside();
    UIAlertController *alert = alertOn(m_map);
    QVERIFY(alert);
    QVERIFY(alert->message().startsWith(QStringLiteral("It doesn't go to the current location")));
    QCOMPARE(alert->actions().at(0)->title(), QStringLiteral("Yes"));
    answer(m_map, QStringLiteral("No"));
    PlatformPermissions::shared().setStatus(PermissionKind::Location, 4);
}

QTEST_MAIN(MapScreenTest)
#include "test_map_screen.moc"
