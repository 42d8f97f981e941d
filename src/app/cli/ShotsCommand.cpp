/*
 * Takes a series of pictures of the running app and saves each as a PNG. runShotsCommand first
 * pictures the splash and the prompts of a launch, then works through the list from shots(): show
 * a state, wait for it to settle, save it, undo it. All shots share one app, one data directory
 * and one position source, so their order matters: some rely on what an earlier one left, such as
 * the recorded drive. The first picture that cannot be written ends the command with 1.
 */
#include "ShotsCommand.h"

#include "CommandLine.h"
#include "GalleryShots.h"
#include "MapScreenDriver.h"
#include "app/AppContainer.h"
#include "onboarding/LocationPermissionBuilder.h"
#include "onboarding/LocationPermissionViewController.h"
#include "onboarding/NotificationPermissionBuilder.h"
#include "onboarding/NotificationPermissionViewController.h"
#include "onboarding/WalkBuilder.h"
#include "onboarding/WalkthroughViewController.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/UtilsClass.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/LocationService.h"
#include "platform/location/sources/FixSourceFactory.h"
#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/map/MKMapView.h"
#include "platform/map/TileSource.h"
#include "platform/map/basemap/OfflineBasemap.h"
#include "platform/services/StoreReviewPrompt.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/WindowRenderer.h"
#include "menu/MenuViewController.h"
#include "menu/SettingsViewController.h"
#include "platform/ui/UISegmentedControl.h"
#include "routes/RouteDetailViewController.h"
#include "routes/RouteListViewController.h"
#include "speedometer/MapViewController.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <vector>

namespace {
// One picture and how to reach its state. `show` starts from the map screen with nothing over it
// and may return before the slides have ended, since the main loop waits for them. `restore` is
// needed only for changes that closing screens does not undo, and may stay empty.
struct Shot
{
    QString name;
    // Puts the picture's state on screen over the map screen's navigation controller.
    std::function<void(UIViewController *base, MapViewController *map)> show;
    // Undoes what `show` changed beyond the screens, once the picture is taken.
    std::function<void()> restore = {};
};

// How far into the splash animation its picture is taken.
constexpr int SplashShotMs = 1200;

void waitForTransitions()
{
    MapScreenDriver::waitForTransitions();
}

// The walkthrough at `page` (from 0), reached with its next button as a user would.
void showWalkthroughPage(UIViewController *base, int page)
{
    // A new walkthrough is made for each picture, so the count starts at its first page: page 2
    // takes two taps. Each tap waits for the slide before it to end.
    WalkthroughViewController *walkthrough = WalkBuilder::make();
    base->presentViewController(walkthrough, false);
    waitForTransitions();
    for (int i = 0; i < page; ++i) {
        walkthrough->nextButton->touchUpInside();
        waitForTransitions();
    }
}

// A first-run screen over the map screen, as the onboarding presents it.
void presentFullScreen(UIViewController *base, UIViewController *screen)
{
    screen->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FullScreen);
    base->presentViewController(screen, false);
}

// Closes whatever the shot put over the map screen.
void dismissAll(UIViewController *base, MapViewController *map)
{
    // The review prompt is presented by the window and not by `base` or `map`, so the calls below
    // would not close it.
    MapScreenDriver::declineReview();
    if (map->presentedViewController())
        map->dismissViewControllerAnimated(false);
    if (base->presentedViewController())
        base->dismissViewControllerAnimated(false);
    // Something presented by a pushed screen, such as the menu's alert or the detail's share
    // sheet, is closed before that screen is popped. Popping stops at one controller, the root:
    // with the list and the detail open, that takes two pops.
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
    // The drive playing since the map screen's shot would mix its fixes into the recording.
    LocationService::shared().setSource(nullptr);
    QFile file(Bundle::main().pathForResource(QStringLiteral("demo"), QStringLiteral("nmea")));
    // The file is opened first, so no recording is started when the drive cannot be read.
    if (!file.open(QIODevice::ReadOnly) || !MapScreenDriver::startRecording(map, QStringLiteral("Demo drive")))
        return;
    for (const CLLocation &fix : NmeaDecoder::decode(file.readAll()).fixes) {
        // The clock moves to the fix's own time before the fix is delivered, so code that reads
        // the clock while handling it sees the drive's time. Without this, a drive replayed in a
        // moment would seem to take no time.
        Clock::setSimulatedTime(fix.timestamp());
        LocationService::shared().deliver(fix);
    }
    MapScreenDriver::stopRecording(map);
    // The stored points must be in the database before the route list is opened, or the list could
    // be read without the new route.
    Database::database()->waitUntilIdle();
}

// Returns null when the list does not come up or does not finish loading.
RouteListViewController *openRouteList(MapViewController *map)
{
    map->archiveButton->touchUpInside();
    waitForTransitions();
    return MapScreenDriver::waitForTopScreen<RouteListViewController>(map->navigationController());
}

// The newest route's detail screen, opened from the route list as a user would.
RouteDetailViewController *openNewestRoute(UIViewController *base, MapViewController *map)
{
    RouteListViewController *list = openRouteList(map);
    if (!list)
        return nullptr;
    list->tableView->userDidSelect(0);
    waitForTransitions();
    // Waits for the loading to end as well as for the slide, so the picture shows the route and
    // not the overlay over it.
    return MapScreenDriver::waitForTopScreen<RouteDetailViewController>(qobject_cast<UINavigationController *>(base));
}

// The share sheet of the newest route's detail screen.
UIActivityViewController *shareNewestRoute(UIViewController *base, MapViewController *map)
{
    RouteDetailViewController *detail = openNewestRoute(base, map);
    if (!detail)
        return nullptr;
    detail->shareButton->touchUpInside();
    waitForTransitions();
    // The cast gives null when no share sheet is presented, and the callers then choose nothing.
    return qobject_cast<UIActivityViewController *>(detail->presentedViewController());
}

// The demo drive as a window without a position source plays it, labelled as the demo, until
// it is under way; it plays on for the shots of the speed screen.
void playDemoDrive()
{
    constexpr double Speedup = 4;
    constexpr int FixesUnderWay = 10;
    LocationService::shared().setSource(FixSourceFactory::make(QStringLiteral("demo"), Speedup).source);
    // Serves as the connection's context: it is destroyed on return, which ends the connection.
    // The source plays on after that, and the lambda must not run then, because it refers to the
    // local `fixes`.
    QObject counter;
    int fixes = 0;
    QObject::connect(LocationService::shared().source(), &FixSource::fixAvailable, &counter,
                     [&fixes](const CLLocation &) { ++fixes; });
    // Ten fixes put the map and the speed into a moving state before the picture. The count starts
    // after the source is set, so fixes from an earlier source are not included.
    runMainQueueUntil([&fixes] { return fixes >= FixesUnderWay; });
}

// The map screen zoomed out to the whole world with no tile service, as `--tiles none` draws it:
// the offline basemap alone, once it is read. The drive stops, or its next fix would bring the
// map back to the user.
Shot offlineWorldShot()
{
    // A copy of the layer, taken when the list of shots is built and before any of them runs.
    // `restore` puts it back, so the shots after this one have their tiles again.
    auto tiles = std::make_shared<TileLayer>(TileSource::shared().standardLayer());
    const auto show = [](UIViewController *, MapViewController *map) {
        constexpr int ReadingMs = 30000;
        // The result is not looked at: if the basemap has not settled after 30 seconds, the
        // picture is taken with what is there.
        runMainQueueUntil([] { return OfflineBasemap::shared().isSettled(); }, ReadingMs);
        LocationService::shared().setSource(nullptr);
        TileSource::shared().setStandardLayer({});
        // Tracking goes off before the rectangle is set, so that following the user does not move
        // the map away from the whole world.
        map->mapkit->setUserTrackingMode(MKMapView::TrackingNone);
        map->mapkit->setVisibleMapRect(MKMapRect{{0, 0}, {kMKMapSizeWorld, kMKMapSizeWorld}}, {}, false);
    };
    return {QStringLiteral("map-offline-world"), show, [tiles] { TileSource::shared().setStandardLayer(*tiles); }};
}

// Gives null when the screen on top after the tap is not the menu; the callers then do nothing
// more, and the picture shows whatever is there.
MenuViewController *openMenu(UIViewController *base, MapViewController *map)
{
    map->menuButton->touchUpInside();
    waitForTransitions();
    return qobject_cast<MenuViewController *>(qobject_cast<UINavigationController *>(base)->topViewController());
}

// The settings screen with `segment` tapped, as a user would from the menu.
void showSettings(UIViewController *base, MapViewController *map, int segment)
{
    // Segment 0 is km/h and 1 is mph. The list taps mph first and km/h after it, so the route
    // shots that come later are taken in km/h.
    MenuViewController *menu = openMenu(base, map);
    if (!menu)
        return;
    menu->tableView->userDidSelect(0);
    waitForTransitions();
    if (auto *settings = qobject_cast<SettingsViewController *>(qobject_cast<UINavigationController *>(base)->topViewController()))
        settings->speedUnitSegment->userSelect(segment);
}

// Leaves the confirmation open and unanswered: one shot pictures it like that, the next one
// answers it. Row 4 is the menu's "Delete Account" row, so it must follow the menu's order.
MenuViewController *confirmAccountDeletion(UIViewController *base, MapViewController *map)
{
    MenuViewController *menu = openMenu(base, map);
    if (menu)
        menu->tableView->userDidSelect(4);
    return menu;
}

// The order is part of the result. The speed screen needs the drive that "map-screen" starts, the
// deletion comes before the recording, and the empty route list is pictured before "route-list"
// records the one route that the shots after it open.
std::vector<Shot> shots()
{
    return {
        {QStringLiteral("walkthrough-1"), [](UIViewController *base, MapViewController *) { showWalkthroughPage(base, 0); }},
        {QStringLiteral("walkthrough-2"), [](UIViewController *base, MapViewController *) { showWalkthroughPage(base, 1); }},
        {QStringLiteral("walkthrough-3"), [](UIViewController *base, MapViewController *) { showWalkthroughPage(base, 2); }},
        {QStringLiteral("notification-permission"),
         [](UIViewController *base, MapViewController *) { presentFullScreen(base, NotificationPermissionBuilder::make({})); }},
        {QStringLiteral("location-permission"),
         [](UIViewController *base, MapViewController *) { presentFullScreen(base, LocationPermissionBuilder::make({})); }},
        {QStringLiteral("map-screen"), [](UIViewController *, MapViewController *) { playDemoDrive(); }},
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
             // The sheet is built here and its actions are given no handlers, so closing it is all
             // the clean-up it needs.
             auto *sheet = new UIAlertController(QStringLiteral("Map"), QString(), UIAlertController::Style::ActionSheet);
             sheet->addAction(new UIAlertAction(QStringLiteral("Standard"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Satellite"), UIAlertAction::Style::Default));
             sheet->addAction(new UIAlertAction(QStringLiteral("Cancel"), UIAlertAction::Style::Cancel));
             base->presentViewController(sheet, false);
         }},
        {QStringLiteral("loading-overlay"), [](UIViewController *, MapViewController *map) { showLoadingOverlay(map); }},
        {QStringLiteral("gallery-empty"), [](UIViewController *, MapViewController *map) { GalleryShots::emptyGallery(map); }},
        {QStringLiteral("gallery"), [](UIViewController *, MapViewController *map) { GalleryShots::galleryWithCards(map); }},
        {QStringLiteral("gallery-viewer"),
         [](UIViewController *, MapViewController *map) { GalleryShots::fullScreenViewer(map); }},
        {QStringLiteral("add-photo"), [](UIViewController *, MapViewController *map) { GalleryShots::submission(map); }},
        {QStringLiteral("add-photo-chooser"),
         [](UIViewController *, MapViewController *map) { GalleryShots::sourceChooser(map); }},
        {QStringLiteral("add-photo-no-camera"),
         [](UIViewController *, MapViewController *map) { GalleryShots::noCamera(map); }},
        {QStringLiteral("gallery-waiting"),
         [](UIViewController *, MapViewController *map) { GalleryShots::waitingForApproval(map); }},
        {QStringLiteral("add-photo-library"),
         [](UIViewController *, MapViewController *map) { GalleryShots::photoLibrary(map); }},
        {QStringLiteral("review-prompt"),
         [](UIViewController *, MapViewController *) {
             // Presented through the window, as a prompt of the platform and not of a screen,
             // which is why dismissAll declines it separately.
             AppContainer::shared().router().window()->presentPlatformPrompt(new StoreReviewPrompt(QUrl()));
         }},
        {QStringLiteral("menu"), [](UIViewController *base, MapViewController *map) { openMenu(base, map); }},
        {QStringLiteral("menu-share"),
         [](UIViewController *base, MapViewController *map) {
             if (MenuViewController *menu = openMenu(base, map))
                 menu->tableView->userDidSelect(2);
         }},
        {QStringLiteral("menu-other-applications"),
         [](UIViewController *base, MapViewController *map) {
             if (MenuViewController *menu = openMenu(base, map))
                 menu->tableView->userDidSelect(3);
         }},
        {QStringLiteral("settings-mph"), [](UIViewController *base, MapViewController *map) { showSettings(base, map, 1); }},
        {QStringLiteral("settings-kmh"), [](UIViewController *base, MapViewController *map) { showSettings(base, map, 0); }},
        {QStringLiteral("delete-account-confirmation"),
         [](UIViewController *base, MapViewController *map) { confirmAccountDeletion(base, map); }},
        // Before the demo drive is recorded, which the route shots show.
        {QStringLiteral("delete-account-outcome"),
         [](UIViewController *base, MapViewController *map) {
             MenuViewController *menu = confirmAccountDeletion(base, map);
             if (!menu)
                 return;
             // Returns only when the confirmation is gone, so the wait below cannot take that
             // alert for the outcome.
             MapScreenDriver::answerAlert(qobject_cast<UIAlertController *>(menu->presentedViewController()),
                                          QStringLiteral("Yes"));
             Database::database()->waitUntilIdle();
             // The outcome comes as an alert over the menu.
             runMainQueueUntil([menu] { return menu->presentedViewController() != nullptr; });
         }},
        // After the shots of the drive: the map stops following it.
        offlineWorldShot(),
        {QStringLiteral("route-list-empty"), [](UIViewController *, MapViewController *map) { openRouteList(map); }},
        {QStringLiteral("route-list"),
         [](UIViewController *, MapViewController *map) {
             // Recorded here and not in the later shots, which open the same route again from the
             // top of the list.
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
        {QStringLiteral("route-export-gpx"),
         [](UIViewController *base, MapViewController *map) {
             // No save location is chosen, unlike in `tachora route`, so the picture shows the
             // step where the user would pick the file.
             if (UIActivityViewController *sheet = shareNewestRoute(base, map))
                 sheet->userDidChoose(QStringLiteral("Export GPX"));
         }},
        {QStringLiteral("platform-settings"),
         [](UIViewController *, MapViewController *) {
             UIApplication::shared().openURL(QUrl(UIApplication::openSettingsURLString()));
         }},
    };
}

bool save(WindowRenderer &renderer, const QString &dir, const QString &name, QTextStream &out, QTextStream &err)
{
    // The shot's name becomes the file name: "splash" in the directory `pictures` gives
    // pictures/splash.png. The path is printed only after the write succeeded, so `out` lists just
    // the files that were written.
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
    // mkpath also succeeds when the directory is already there, so the command can be repeated
    // into the same place.
    if (!QDir().mkpath(line.out)) {
        err << "tachora: cannot create " << line.out << '\n';
        return 1;
    }
    WindowRenderer renderer(AppContainer::shared().router().window());
    renderer.show();
    // Every start shows the splash first.
    runMainQueueFor(SplashShotMs);
    if (!save(renderer, line.out, QStringLiteral("splash"), out, err))
        return 1;
    // On a first run this also takes the app through the onboarding screens; their pictures come
    // later, from new copies shown over the map screen.
    MapViewController *map = MapScreenDriver::waitForMapScreen();
    if (!map) {
        err << "tachora: the map screen did not appear\n";
        return 1;
    }
    waitForTransitions();
    // From the third launch on the store's review prompt comes first; a user declines it.
    MapScreenDriver::declineReview();
    // A fresh installation asks for location first: picture the prompt, then allow.
    if (MapScreenDriver::topAlert()) {
        // Saved before the answer, because answering closes the prompt. Without a prompt there is
        // simply no such file, and the command goes on.
        if (!save(renderer, line.out, QStringLiteral("location-prompt"), out, err))
            return 1;
        MapScreenDriver::answerTopAlert(QStringLiteral("Allow While Using App"));
    }
    // The tracking request follows a second after the map screen loaded.
    runMainQueueUntil([] { return MapScreenDriver::topAlert() != nullptr; }, 1500);
    // The wait of 1500 ms leaves half a second beyond the expected delay. When tracking was
    // answered on an earlier launch, no alert comes and this picture is left out.
    if (MapScreenDriver::topAlert()) {
        if (!save(renderer, line.out, QStringLiteral("tracking-prompt"), out, err))
            return 1;
        MapScreenDriver::answerTopAlert(QStringLiteral("Ask App Not to Track"));
    }
    UIViewController *base = map->navigationController();
    for (const Shot &shot : shots()) {
        shot.show(base, map);
        // `show` may leave a slide running; without this wait the picture could catch a screen
        // half way in.
        waitForTransitions();
        if (!save(renderer, line.out, shot.name, out, err))
            return 1;
        // Runs after the picture is saved, since undoing the state earlier would change what it
        // shows.
        if (shot.restore)
            shot.restore();
        // The overlay is hidden separately because dismissAll only closes presented and pushed
        // screens. Together the two calls bring back the plain map screen that the next shot
        // starts from.
        hideLoadingOverlay(map);
        dismissAll(base, map);
    }
    return 0;
}
