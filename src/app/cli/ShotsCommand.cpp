#include "ShotsCommand.h"

#include "CommandLine.h"
#include "GalleryShots.h"
#include "MapScreenDriver.h"
#include "SampleTableViewController.h"
#include "app/AppContainer.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/LocationService.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/WindowRenderer.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

namespace {
struct Shot
{
    QString name;
    // Puts the picture's state on screen over the map screen's navigation controller.
    std::function<void(UIViewController *base, MapViewController *map)> show;
};

void waitForTransitions()
{
    runMainQueueFor(450);
}

// Closes whatever the shot put over the map screen.
void dismissAll(UIViewController *base, MapViewController *map)
{
    if (map->presentedViewController())
        map->dismissViewControllerAnimated(false);
    if (base->presentedViewController())
        base->dismissViewControllerAnimated(false);
    if (auto *navigation = qobject_cast<UINavigationController *>(base)) {
        if (UIViewController *top = navigation->topViewController(); top && top->presentedViewController())
            top->dismissViewControllerAnimated(false);
        while (navigation->viewControllers().size() > 1)
            navigation->popViewControllerAnimated(false);
    }
    waitForTransitions();
}

// Records the demo drive as a user would: record, name, the drive's fixes, stop.
void recordDemoDrive(MapViewController *map)
{
    QFile file(Bundle::main().pathForResource(QStringLiteral("demo"), QStringLiteral("nmea")));
    if (!file.open(QIODevice::ReadOnly) || !MapScreenDriver::startRecording(map, QStringLiteral("Demo drive")))
        return;
    for (const CLLocation &fix : NmeaDecoder::decode(file.readAll()).fixes) {
        Clock::setSimulatedTime(fix.timestamp());
        LocationService::shared().deliver(fix);
    }
    MapScreenDriver::stopRecording(map);
    Database::database()->waitUntilIdle();
}

void openRouteList(MapViewController *map)
{
    map->archiveButton->touchUpInside();
    runMainQueueFor(800);
}

// The newest route's detail screen, opened from the route list as a user would.
RouteDetailViewController *openNewestRoute(UIViewController *base, MapViewController *map)
{
    openRouteList(map);
    auto *navigation = qobject_cast<UINavigationController *>(base);
    if (auto *list = qobject_cast<RouteListViewController *>(navigation->topViewController()))
        list->tableView->userDidSelect(0);
    runMainQueueFor(1200);
    return qobject_cast<RouteDetailViewController *>(navigation->topViewController());
}

// The share sheet of the newest route's detail screen.
UIActivityViewController *shareNewestRoute(UIViewController *base, MapViewController *map)
{
    RouteDetailViewController *detail = openNewestRoute(base, map);
    if (!detail)
        return nullptr;
    detail->shareButton->touchUpInside();
    waitForTransitions();
    return qobject_cast<UIActivityViewController *>(detail->presentedViewController());
}

UINavigationController *presentSampleNavigation(UIViewController *base, bool withEmptyMessage)
{
    auto *first = new SampleTableViewController(QStringLiteral("Tachora"));
    auto *navigation = new UINavigationController(first);
    navigation->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    base->presentViewController(navigation, false);
    auto *second = new SampleTableViewController(QStringLiteral("Routes"));
    navigation->pushViewController(second, false);
    if (withEmptyMessage) {
        second->view();
        second->tableView->setEmptyMessage(QStringLiteral("No routes yet"),
                                           QStringLiteral("Your recorded routes will be listed here."));
    }
    return navigation;
}

// A few fixes along a street, so the readout and the map have something to show.
void driveAFewFixes()
{
    const QDateTime start = Clock::now();
    for (int i = 0; i < 5; ++i) {
        const CLLocation fix({47.0707 + i * 0.0002, 15.4395 + i * 0.0001}, 8, 20, 13.9, start.addSecs(i));
        LocationService::shared().deliver(fix);
    }
}

std::vector<Shot> shots()
{
    return {
        {QStringLiteral("map-screen"), [](UIViewController *, MapViewController *) { driveAFewFixes(); }},
        {QStringLiteral("speed-screen"),
         [](UIViewController *, MapViewController *map) { map->fullScreenButton->touchUpInside(); }},
        {QStringLiteral("unit-dialog"),
         [](UIViewController *, MapViewController *map) {
             map->fullScreenButton1->touchUpInside();
             map->topStackView->rendererDidTap();
         }},
        {QStringLiteral("alert"),
         [](UIViewController *base, MapViewController *) {
             UtilsClass::shared().showAlert(base, QStringLiteral("Alert"), QStringLiteral("Are you sure stop record?"),
                                            QStringLiteral("Ok"));
         }},
        {QStringLiteral("action-sheet"),
         [](UIViewController *base, MapViewController *) {
             auto *sheet = new UIAlertController(QStringLiteral("Map"), QString(), UIAlertController::Style::ActionSheet);
             sheet->addAction(new UIAlertAction(QStringLiteral("Standard"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Satellite"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Cancel"), UIAlertAction::Style::Cancel));
             base->presentViewController(sheet, false);
         }},
        {QStringLiteral("navigation"),
         [](UIViewController *base, MapViewController *) { presentSampleNavigation(base, false); }},
        {QStringLiteral("empty-table"),
         [](UIViewController *base, MapViewController *) { presentSampleNavigation(base, true); }},
        {QStringLiteral("loading-overlay"), [](UIViewController *, MapViewController *map) { showLoadingOverlay(map); }},
        {QStringLiteral("gallery-empty"), [](UIViewController *, MapViewController *map) { GalleryShots::emptyGallery(map); }},
        {QStringLiteral("gallery"), [](UIViewController *, MapViewController *map) { GalleryShots::galleryWithCards(map); }},
        {QStringLiteral("gallery-viewer"),
         [](UIViewController *, MapViewController *map) { GalleryShots::fullScreenViewer(map); }},
        {QStringLiteral("add-photo"), [](UIViewController *, MapViewController *map) { GalleryShots::submission(map); }},
        {QStringLiteral("add-photo-chooser"),
         [](UIViewController *, MapViewController *map) { GalleryShots::sourceChooser(map); }},
        {QStringLiteral("route-list-empty"), [](UIViewController *, MapViewController *map) { openRouteList(map); }},
        {QStringLiteral("route-list"),
         [](UIViewController *, MapViewController *map) {
             recordDemoDrive(map);
             openRouteList(map);
         }},
        {QStringLiteral("route-detail"), [](UIViewController *base, MapViewController *map) { openNewestRoute(base, map); }},
        {QStringLiteral("route-share"), [](UIViewController *base, MapViewController *map) { shareNewestRoute(base, map); }},
        {QStringLiteral("route-save-image"),
         [](UIViewController *base, MapViewController *map) {
             if (UIActivityViewController *sheet = shareNewestRoute(base, map))
                 sheet->userDidChoose(QStringLiteral("Save Image"));
         }},
        {QStringLiteral("platform-settings"),
         [](UIViewController *, MapViewController *) {
             UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString()));
         }},
        // Last: the platform's file dialog stays drawn after its picker has gone.
        {QStringLiteral("add-photo-library"),
         [](UIViewController *, MapViewController *map) { GalleryShots::photoLibrary(map); }},
    };
}

bool save(WindowRenderer &renderer, const QString &dir, const QString &name, QTextStream &out, QTextStream &err)
{
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!renderer.grab().save(file)) {
        err << "tachora: cannot write " << file << '\n';
        return false;
    }
    out << file << '\n';
    return true;
}
}

int runShotsCommand(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (line.out.isEmpty()) {
        err << "tachora: shots needs --out DIR\n";
        return 2;
    }
    if (!QDir().mkpath(line.out)) {
        err << "tachora: cannot create " << line.out << '\n';
        return 1;
    }
    WindowRenderer renderer(AppContainer::shared().router().window());
    renderer.show();
    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map) {
        err << "tachora: the map screen did not appear\n";
        return 1;
    }
    waitForTransitions();
    // A fresh installation asks for location first: picture the prompt, then allow.
    if (MapScreenDriver::topAlert()) {
        if (!save(renderer, line.out, QStringLiteral("location-prompt"), out, err))
            return 1;
        MapScreenDriver::answerTopAlert(QStringLiteral("Allow While Using App"));
    }
    // The tracking request follows a second after the map screen loaded.
    runMainQueueUntil([] { return MapScreenDriver::topAlert() != nullptr; }, 1500);
    if (MapScreenDriver::topAlert()) {
        if (!save(renderer, line.out, QStringLiteral("tracking-prompt"), out, err))
            return 1;
        MapScreenDriver::answerTopAlert(QStringLiteral("Ask App Not to Track"));
    }
    UIViewController *base = map->navigationController();
    for (const Shot &shot : shots()) {
        shot.show(base, map);
        waitForTransitions();
        if (!save(renderer, line.out, shot.name, out, err))
            return 1;
        hideLoadingOverlay(map);
        dismissAll(base, map);
    }
    return 0;
}
