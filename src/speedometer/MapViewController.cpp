/*
 * Runs the map screen: each location update refreshes the speed figure and, while a route is
 * recorded, goes on to the recorder, whose answer moves the camera, extends the drawn line and
 * updates the distance. The recorder is made in viewDidLoad, before anything that asks it for its
 * state. Speed unit and display mode live in the user defaults; a new value is stored first and
 * the screen then redraws from there, the unit by way of the "setupSpeed" notification. The record
 * button leads through a dialog before the recorder changes.
 */
#include "MapViewController.h"

#include "screenkit/RouteKey.h"
#include "SourceStatusText.h"
#include "screenkit/SpeedReadout.h"
#include "screenkit/AppSettingsPage.h"
#include "screenkit/DarkColor.h"
#include "screenkit/MapDelegateViews.h"
#include "screenkit/StoredNames.h"
#include "screenkit/UtilsClass.h"
#include "screenkit/ViewStyling.h"
#include "platform/database/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/MKPolyline.h"
#include "platform/map/MKPolylineRenderer.h"
#include "platform/media/LottieAnimationView.h"
#include "platform/services/StoreReview.h"
#include "platform/services/TrackingAuthorization.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStackView.h"
#include "platform/ui/UITextField.h"

namespace {
const QString &UnitKey = DefaultsKeys::SpeedUnit;
const QString &ModeKey = DefaultsKeys::DisplayMode;
// These two texts are stored under ModeKey and compared on the next launch. A changed spelling
// would make an already stored "speedScreen" fall through to the map, since applyDisplayMode
// treats every other value as map mode.
const QString MapScreen = QStringLiteral("mapScreen");
const QString SpeedScreen = QStringLiteral("speedScreen");
const QString Kmh = QStringLiteral("km/h");
const QString Mph = QStringLiteral("mph");
constexpr int TrackingRequestDelayMs = 1000;
constexpr double RecordingCameraAltitude = 2000;
constexpr double RecordedLineWidth = 4;

bool unitIsKmh()
{
    // A missing value compares unequal and so counts as mph; setUnitCaption stores km/h as the
    // default in setupUI, before the first location update can ask.
    return UserDefaults::standard().string(UnitKey) == Kmh;
}

bool isAuthorized(int status)
{
    return status == kCLAuthorizationStatusAuthorizedAlways || status == kCLAuthorizationStatusAuthorizedWhenInUse;
}
}

MapViewController::MapViewController(QObject *parent)
    : BaseViewController(parent),
      speedNewView(outlet<UIView>(QStringLiteral("speedNewView"))),
      speedNewlabelValue(outlet<UILabel>(QStringLiteral("speedNewlabelValue"))),
      mainStackView(outlet<UIStackView>(QStringLiteral("mainStackView"))),
      topStackView(outlet<UIStackView>(QStringLiteral("topStackView"))),
      bottomStackView(outlet<UIStackView>(QStringLiteral("bottomStackView"))),
      gpsView(outlet<UIView>(QStringLiteral("gpsView"))),
      timeView(outlet<UIView>(QStringLiteral("timeView"))),
      speedUnitLabel(outlet<UILabel>(QStringLiteral("speedUnitLabel"))),
      mapkit(outlet<MKMapView>(QStringLiteral("mapkit"))),
      basemapButton(outlet<UIButton>(QStringLiteral("basemapButton"))),
      locationButton(outlet<UIButton>(QStringLiteral("locationButton"))),
      recordButton(outlet<UIButton>(QStringLiteral("recordButton"))),
      archiveButton(outlet<UIButton>(QStringLiteral("archiveButton"))),
      menuButton(outlet<UIButton>(QStringLiteral("menuButton"))),
      fullScreenButton(outlet<UIButton>(QStringLiteral("fullScreenButton"))),
      gpsImageView(outlet<UIImageView>(QStringLiteral("gpsImageView"))),
      fullScreenButton1(outlet<UIButton>(QStringLiteral("fullScreenButton1"))),
      kmCalculateLabel(outlet<UILabel>(QStringLiteral("kmCalculateLabel"))),
      photoButton(outlet<UIButton>(QStringLiteral("photoButton"))),
      sourceLabel(outlet<UILabel>(QStringLiteral("sourceLabel"))),
      sourceStatusLabel(outlet<UILabel>(QStringLiteral("sourceStatusLabel"))),
      locationManager(new CLLocationManager(this))
{
    // The storyboard's look: the figure in the seven-segment face, the toggles' first images.
    speedNewlabelValue->setFont(UIFont::named(QStringLiteral("Technology-Bold"), 96));
    speedNewlabelValue->setTextAlignment(UILabel::Center);
    speedNewlabelValue->setText(QStringLiteral("0"));
    speedUnitLabel->setFont(UIFont::named(QStringLiteral("Rubik-Medium"), 20));
    speedUnitLabel->setTextAlignment(UILabel::Center);
    kmCalculateLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 18));
    kmCalculateLabel->setTextAlignment(UILabel::Center);
    sourceLabel->setFont(UIFont::named(QStringLiteral("Rubik-Medium"), 15));
    sourceLabel->setTextAlignment(UILabel::Center);
    sourceLabel->setCornerRadius(12);
    sourceLabel->setHidden(true);
    sourceStatusLabel->setFont(UIFont::named(QStringLiteral("Rubik-Regular"), 13));
    sourceStatusLabel->setTextAlignment(UILabel::Center);
    sourceStatusLabel->setNumberOfLines(0);
    sourceStatusLabel->setHidden(true);
    mainStackView->setAxis(UIStackView::Vertical);
    showModeToggle(QStringLiteral("ic_full"), QStringLiteral("Full screen"));
    basemapButton->setImage(QStringLiteral("ic_basemap"));
    basemapButton->setAccessibilityLabel(localized(QStringLiteral("Map type")));
    locationButton->setImage(QStringLiteral("ic_locateMe"));
    locationButton->setAccessibilityLabel(localized(QStringLiteral("Show my position")));
    // Its spoken label depends on whether a recording runs, so showRecordingControls sets it
    // together with the matching image.
    recordButton->setImage(QStringLiteral("ic_start"));
    archiveButton->setImage(QStringLiteral("ic_archive"));
    archiveButton->setAccessibilityLabel(localized(QStringLiteral("Routes")));
    menuButton->setImage(QStringLiteral("ic_app_menu"));
    menuButton->setAccessibilityLabel(localized(QStringLiteral("Menu")));
    photoButton->setImage(QStringLiteral("ic_photo"));
    photoButton->setAccessibilityLabel(localized(QStringLiteral("Photos")));
    gpsImageView->setImage(QStringLiteral("ic_gpsFull"));
    gpsImageView->setAccessibilityLabel(localized(QStringLiteral("GPS signal")));
}

MapViewController::~MapViewController()
{
    // The location manager was created with this controller as parent, so it is still alive while
    // this body runs. Clearing the delegates first keeps it and the map from calling into a
    // controller that is being taken apart.
    locationManager->setDelegate(nullptr);
    mapkit->setDelegate(nullptr);
}

void MapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Made before setupUI, which asks it to restore a recording, and before location updates
    // start, since their handler and viewWillAppear use it without a null check. The signal is
    // connected before the restore so that a refused write of a resumed route reaches the user
    // too.
    m_recorder = new RouteRecorder(UserDefaults::standard(), Database::database()->reference(), this);
    connect(m_recorder, &RouteRecorder::pointsNotStored, this, &MapViewController::showRouteNotSavedAlert);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("setupSpeed"),
                                                   [this](const Notification &) { refreshSpeedUnitValueWithNotification(); });
    setupUI();
    setupLocationManager();
    UIApplication::shared().setIdleTimerDisabled(true);
    askForReview();
    DispatchQueue::main().asyncAfter(TrackingRequestDelayMs, [] { ATTrackingManager::requestTrackingAuthorization({}); });
}

// Brings the outlets in line with what is stored: a recording that still runs, the unit and the
// display mode. It runs before setupLocationManager, so the first location update finds the unit
// set and the recording state restored.
void MapViewController::setupUI()
{
    speedNewView->setHidden(false);
    kmCalculateLabel->setText(QStringLiteral("0.0 km"));
    UIApplication::shared().setIdleTimerDisabled(true);
    mapkit->setDelegate(this);
    restoreRecordingState();
    setUnitCaption();
    // fullButtonTapped switches only between the two known modes, so a first launch needs one of
    // them stored.
    if (!UserDefaults::standard().contains(ModeKey))
        UserDefaults::standard().setString(ModeKey, MapScreen);
    applyDisplayMode();
    styleControls();
    topStackView->addGestureRecognizer(new UITapGestureRecognizer([this](UIGestureRecognizer *) { kmhmphClicked(); }));
    connectActions();
}

void MapViewController::connectActions()
{
    const auto on = [](UIButton *button, auto action) {
        button->addTarget(UIControl::Event::TouchUpInside, [action](UIControl *) { action(); });
    };
    on(fullScreenButton, [this] { fullButtonTapped(); });
    on(fullScreenButton1, [this] { fullButtonTapped(); });
    on(basemapButton, [this] { basemapButtonTapped(); });
    on(locationButton, [this] { locationButtonTapped(); });
    on(recordButton, [this] { recordButtonTapped(); });
    on(archiveButton, [this] { archiveButtonTapped(); });
    on(menuButton, [this] { menuButtonTapped(); });
    on(photoButton, [this] { photoButton_tapped(); });
}

void MapViewController::setupLocationManager()
{
    locationManager->setDelegate(this);
    locationManager->setDesiredAccuracy(kCLLocationAccuracyBest);
    locationManager->requestWhenInUseAuthorization();
    locationManager->startUpdatingLocation();
    locationManager->startUpdatingHeading();
    // Asks for fixes in the background too and, on the next line, forbids the system to pause them
    // by itself; either could otherwise interrupt a recording.
    locationManager->setAllowsBackgroundLocationUpdates(true);
    locationManager->setPausesLocationUpdatesAutomatically(false);
    mapkit->setShowsUserLocation(true);
    mapkit->setUserTrackingMode(MKMapView::TrackingFollow);
    mapkit->setShowsCompass(false);
    // The delegate is told of changes, so the status at the start is fetched once here.
    showSourceStatus();
}

// Belongs in viewDidLoad alone: reviewDue counts a load whenever it is called, so a second call
// would count the same load twice.
void MapViewController::askForReview()
{
    if (screens.reviewDue && screens.reviewDue())
        SKStoreReviewController::requestReview();
}

void MapViewController::refreshSpeedUnitValueWithNotification()
{
    setUnitCaption();
}

// Fills in km/h on the first launch and stores it, so that the caption and unitIsKmh agree from
// then on. The spoken name is renewed last because it is built from the caption's text.
void MapViewController::setUnitCaption()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.contains(UnitKey)) {
        speedUnitLabel->setText(defaults.string(UnitKey).value_or(QString()));
    } else {
        speedUnitLabel->setText(Kmh);
        defaults.setString(UnitKey, Kmh);
    }
    nameSpeedFigure();
}

// The figure is named with its unit, "42 km/h", as a screen reader should say it; how often
// the name follows the figure is up to SpokenSpeed. The panel around it, which changes the unit
// when tapped, carries the figure too: a screen reader speaks the new name of the control that
// has the focus, so a user who keeps the focus there hears the speed as it changes.
void MapViewController::nameSpeedFigure()
{
    const auto name = m_spokenSpeed.nameFor(speedNewlabelValue->text(), speedUnitLabel->text(), SpokenSpeed::Clock::now());
    if (!name)
        return;
    speedNewlabelValue->setAccessibilityLabel(*name);
    topStackView->setAccessibilityLabel(localized(QStringLiteral("%1, change the speed unit")).arg(*name));
}

// The offered unit is the opposite of the stored one: with "km/h" stored the question is about MPH
// and Yes stores "mph". The unit is fixed when the dialog opens, and No changes nothing.
void MapViewController::kmhmphClicked()
{
    const bool kmh = unitIsKmh();
    const QString question = kmh ? QStringLiteral("Do you want to change the speed unit to MPH?")
                                 : QStringLiteral("Do you want to change the speed unit to KM/H?");
    const QString newUnit = kmh ? Mph : Kmh;
    UtilsClass::shared().showConfirmation(this, localized(QStringLiteral("Alert")), localized(question),
                                          localized(QStringLiteral("Yes")), localized(QStringLiteral("No")), [newUnit] {
                                              // Stored before the notification goes out, because
                                              // the observer reads the unit back from the
                                              // defaults.
                                              UserDefaults::standard().setString(UnitKey, newUnit);
                                              NotificationCenter::defaultCenter().post(QStringLiteral("setupSpeed"));
                                          });
}

// The readout comes from the manager's latest fix, while the recorder gets the whole delivered
// batch. Without a latest fix the map's user location is not touched, and accuracy and speed are
// passed on as 0.
void MapViewController::locationManagerDidUpdateLocations(CLLocationManager *, const QList<CLLocation> &locations)
{
    const std::optional<CLLocation> latest = locationManager->location();
    if (latest)
        mapkit->setUserLocation(*latest);
    gpsImageView->setImage(SpeedReadout::accuracyImageName(latest ? latest->horizontalAccuracy() : 0));
    speedNewlabelValue->setTextColor(QColor::fromRgbF(0, 1, 0, 1));
    // Must come before runRecordingStep, which saves the text of this label and of the unit
    // caption with the point.
    speedNewlabelValue->setText(SpeedReadout::speedFigure(latest ? latest->speed() : 0, unitIsKmh()));
    nameSpeedFigure();
    // While recording, runRecordingStep steers the camera itself; otherwise each update turns
    // heading follow on again, which also ends the tracking-off state a recording leaves behind.
    if (m_recorder->isRecording())
        runRecordingStep(locations);
    else
        mapkit->setUserTrackingMode(MKMapView::TrackingFollowWithHeading);
}

void MapViewController::locationManagerDidChangeSourceStatus(CLLocationManager *)
{
    showSourceStatus();
}

void MapViewController::showSourceStatus()
{
    const SourceStatusText text = SourceStatusText::of(CLLocationManager::sourceStatus());
    sourceLabel->setText(text.label);
    sourceLabel->setHidden(text.label.isEmpty());
    sourceStatusLabel->setText(text.status);
    sourceStatusLabel->setHidden(text.status.isEmpty());
    // The figure stays as a stopped source left it, greyed; the next fix makes it live again.
    if (text.stale)
        speedNewlabelValue->setTextColor(Bundle::main().color(QStringLiteral("staleReadingColor")));
}

// The stored mode alone decides what shows, and just "speedScreen" means speed only. It hides the
// map with its controls and shows fullScreenButton1, the way back; the speed panel stays visible
// in both modes.
void MapViewController::applyDisplayMode()
{
    fullScreenButton1->setHidden(true);
    view()->setBackgroundColor(darkColor());
    const bool speedOnly = UserDefaults::standard().string(ModeKey) == SpeedScreen;
    for (UIView *mapPart : std::initializer_list<UIView *>{mapkit, archiveButton, photoButton, basemapButton, menuButton,
                                                            locationButton, bottomStackView})
        mapPart->setHidden(speedOnly);
    fullScreenButton1->setHidden(!speedOnly);
    speedNewView->setHidden(false);
    speedNewView->setBackgroundColor(darkColor());
}

// Flips the stored mode and redraws from it: "mapScreen" becomes "speedScreen", and the toggle
// then offers the map. A value that is neither is left in place and only redrawn, which shows the
// map.
void MapViewController::fullButtonTapped()
{
    const std::optional<QString> mode = UserDefaults::standard().string(ModeKey);
    QString newMode;
    if (mode == MapScreen) {
        newMode = SpeedScreen;
        showModeToggle(QStringLiteral("ic_min"), QStringLiteral("Show the map"));
    } else if (mode == SpeedScreen) {
        newMode = MapScreen;
        showModeToggle(QStringLiteral("ic_full"), QStringLiteral("Full screen"));
    } else {
        applyDisplayMode();
        return;
    }
    UserDefaults::standard().setString(ModeKey, newMode);
    applyDisplayMode();
}

// Both full-screen buttons (over the map, and alone on the speed panel) show what a tap does.
void MapViewController::showModeToggle(const QString &image, const QString &labelKey)
{
    for (UIButton *button : {fullScreenButton, fullScreenButton1}) {
        button->setImage(image);
        button->setAccessibilityLabel(localized(labelKey));
    }
}

void MapViewController::basemapButtonTapped()
{
    if (mapkit->mapType() == MKMapView::Standard)
        mapkit->setMapType(MKMapView::Satellite);
    else if (mapkit->mapType() == MKMapView::Satellite)
        mapkit->setMapType(MKMapView::Standard);
}

// Shown on the topmost presented controller, because one that already presents something cannot
// present a second dialog.
void MapViewController::showPermissionAlert()
{
    UtilsClass::shared().showConfirmation(
        topMostPresented(), localized(QStringLiteral("Alert")),
        localized(QStringLiteral("It doesn't go to the current location because it doesn't have location permission. "
                                 "You can allow from the settings.")),
        localized(QStringLiteral("Yes")), localized(QStringLiteral("No")), [] { openAppSettings(); });
}

// Over whatever the screen's navigation shows, so the screen's own dialogs (the stop
// confirmation) can still come.
void MapViewController::showRouteNotSavedAlert(const QString &reason)
{
    UIViewController *base = navigationController() ? static_cast<UIViewController *>(navigationController()) : this;
    UtilsClass::shared().showAlert(base->topMostPresented(), localized(QStringLiteral("The route is not being saved")),
                                   localized(QStringLiteral("Its points cannot be stored: %1")).arg(reason),
                                   localized(QStringLiteral("Ok")));
}

void MapViewController::locationButtonTapped()
{
    if (!isAuthorized(CLLocationManager::authorizationStatus()))
        showPermissionAlert();
}

// The permission is read afresh on each tap. A refused or still open permission leads to the
// settings alert; with it granted, a running recording leads to the stop question and none to the
// name dialog. A status outside these groups does nothing.
void MapViewController::recordButtonTapped()
{
    const int status = CLLocationManager::authorizationStatus();
    if (status == kCLAuthorizationStatusNotDetermined || status == kCLAuthorizationStatusRestricted
        || status == kCLAuthorizationStatusDenied)
        showPermissionAlert();
    else if (isAuthorized(status) && m_recorder->isRecording())
        askToStopRecording();
    else if (isAuthorized(status))
        askForRouteName(QString(), localized(QStringLiteral("Name")));
}

void MapViewController::archiveButtonTapped()
{
    openScreen(screens.archive);
}

void MapViewController::menuButtonTapped()
{
    openScreen(screens.menu);
}

void MapViewController::photoButton_tapped()
{
    openScreen(screens.photos);
}

// A missing factory, view model or delegate makes the tap do nothing. The factory runs only after
// these checks, so no screen is made that could not be shown.
void MapViewController::openScreen(const MapScreens::Factory &factory)
{
    if (!factory || !viewModel || !viewModel->delegate)
        return;
    viewModel->delegate->showViewController(factory(), nullptr);
}

// The recorder decides whether a stored recording goes on, and the controls and animation follow
// its answer. The distance label stays at the "0.0 km" from setupUI, as the recorder's total
// starts again from 0 after a restore.
void MapViewController::restoreRecordingState()
{
    if (m_recorder->restore()) {
        playRecordAnimation();
        showRecordingControls(true);
        return;
    }
    stopAnimation();
    showRecordingControls(false);
}

void MapViewController::showRecordingControls(bool recording)
{
    timeView->setHidden(!recording);
    gpsView->setHidden(!recording);
    recordButton->setImage(recording ? QStringLiteral("ic_stop") : QStringLiteral("ic_start"));
    recordButton->setAccessibilityLabel(localized(recording ? QStringLiteral("Stop recording") : QStringLiteral("Start recording")));
}

// Cancel only closes the dialog; Ok checks the name before anything starts. A refused name
// brings the dialog back with the reason and the typed text, so nothing typed is lost.
void MapViewController::askForRouteName(const QString &typed, const QString &message)
{
    auto *alert = new UIAlertController(localized(QStringLiteral("Record")), message, UIAlertController::Style::Alert);
    // `typed` is borrowed by reference, so this handler has to run before askForRouteName returns.
    alert->addTextField([&typed](UITextField *field) {
        field->setPlaceholder(localized(QStringLiteral("Enter name")));
        field->setText(typed);
    });
    alert->addAction(new UIAlertAction(localized(QStringLiteral("Cancel")), UIAlertAction::Style::Cancel));
    UITextField *field = alert->textFields().constFirst();
    // The field is held through a QPointer, so an action that outlives it reads an empty name,
    // which goes through the same check in routeNameEntered.
    alert->addAction(new UIAlertAction(localized(QStringLiteral("Ok")), UIAlertAction::Style::Default,
                                       [this, field = QPointer(field)](UIAlertAction *) {
                                           routeNameEntered(field ? field->text() : QString());
                                       }));
    UIViewController *presenter = navigationController() ? static_cast<UIViewController *>(navigationController()) : this;
    presenter->presentViewController(alert, true);
}

// The time is taken once, so the check and the finished key use the same start second. A refusal
// opens the dialog again; this repeats until a name passes or the user cancels.
void MapViewController::routeNameEntered(const QString &name)
{
    const qint64 startSeconds = Clock::now().toSecsSinceEpoch();
    if (const auto refusal = RouteKey::refusalFor(name, startSeconds)) {
        askForRouteName(name, RouteKey::message(*refusal, name));
        return;
    }
    startRecording(RouteKey::make(startSeconds, name));
}

// Expects a key that RouteKey accepts, as routeNameEntered makes it: the recorder stores it
// unchecked, and a later restore would drop an invalid one.
void MapViewController::startRecording(const QString &routeKey)
{
    m_recorder->start(routeKey);
    showRecordingControls(true);
    playRecordAnimation();
}

void MapViewController::askToStopRecording()
{
    UtilsClass::shared().showConfirmation(this, localized(QStringLiteral("Alert")),
                                          localized(QStringLiteral("Are you sure stop record?")),
                                          localized(QStringLiteral("Yes")), localized(QStringLiteral("No")),
                                          [this] { stopRecording(); });
}

void MapViewController::stopRecording()
{
    m_recorder->stop();
    // Forgets the line without taking it off the map, which owns it. With liveLine null the next
    // recording starts a line of its own, even from the very spot where this one ended.
    liveLine = nullptr;
    showRecordingControls(false);
    stopAnimation();
    kmCalculateLabel->setText(QStringLiteral("0.0 km"));
}

// One looping view on top of timeView, made once and played again on every return to the
// screen. The running distance is left alone: the recording has not restarted.
void MapViewController::playRecordAnimation()
{
    if (!animationView) {
        animationView = new LottieAnimationView(QStringLiteral("record"), timeView);
        timeView->addSubview(animationView);
        // The indicator is laid out only once it shows, after this: it fills whatever size it gets.
        animationView->pinEdgesToSuperview();
        animationView->setLoopMode(LottieAnimationPlayer::LoopMode::Loop);
    }
    animationView->play();
}

// The label texts go along because the saved point carries the speed and unit as the user saw
// them. Once two fixes are collected the recorder names a segment for each batch, so the camera is
// set on every batch, but a line is drawn only when the segment differs from the last one.
void MapViewController::runRecordingStep(const QList<CLLocation> &locations)
{
    const RouteRecorder::Progress progress =
        m_recorder->record(locations, {speedNewlabelValue->text(), speedUnitLabel->text()});
    if (const auto &segment = progress.segment) {
        // Follow mode would pull the map back to the user's position and fight with the camera set
        // below.
        mapkit->setUserTrackingMode(MKMapView::TrackingNone);
        if (progress.segmentIsNew)
            drawSegment(*segment);
        // Looks at the newer end from above the older one, so the view faces the direction of
        // travel.
        mapkit->setCamera(MKMapCamera::cameraLookingAtCenterCoordinate(segment->newest, segment->previous,
                                                                       RecordingCameraAltitude),
                          true);
    }
    if (progress.pointWritten)
        kmCalculateLabel->setText(SpeedReadout::distanceText(m_recorder->totalDistance()));
}

// The line grows while segments join up. After fixes A and B the first segment makes a line from A
// to B and liveLineEnd is B; the next segment runs from B to C, so its previous end matches and
// only C is added. A gap, a new recording or a refused extension starts a new line.
void MapViewController::drawSegment(const RecordingStep::Segment &segment)
{
    const bool continues = liveLine && liveLineEnd == segment.previous;
    if (!continues || !mapkit->extendPolyline(liveLine, segment.newest)) {
        const CLLocationCoordinate2D ends[] = {segment.previous, segment.newest};
        liveLine = MKPolyline::polylineWithCoordinates(ends, 2);
        mapkit->addOverlay(liveLine);
    }
    liveLineEnd = segment.newest;
}

void MapViewController::stopAnimation()
{
    // No view exists until a recording has first been shown, yet setupUI and viewWillAppear call
    // this without one.
    if (animationView)
        animationView->stop();
}

void MapViewController::styleControls()
{
    const QColor panel = Bundle::main().color(QStringLiteral("generalBackgroundColor"));
    addShadow(timeView, 1, 1, Qt::darkGray, Qt::transparent, 0.8, 18);
    for (UIView *view : std::initializer_list<UIView *>{fullScreenButton, fullScreenButton1, gpsView, basemapButton,
                                                         locationButton, recordButton, archiveButton, menuButton,
                                                         photoButton})
        addShadow(view, 1, 1, Qt::darkGray, panel, 0.8, 18);
    sourceLabel->setTextColor(darkColor());
    sourceLabel->setBackgroundColor(Bundle::main().color(QStringLiteral("demoLabelColor")));
    sourceStatusLabel->setTextColor(Bundle::main().color(QStringLiteral("secondaryTextColor")));
}

// Runs again on each return to the screen, when the bar may be showing and the animation may have
// stopped. viewDidLoad has come first, so m_recorder is set.
void MapViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, true);
    if (m_recorder->isRecording())
        playRecordAnimation();
    else
        stopAnimation();
}

void MapViewController::viewWillTransitionToSize(const QSizeF &size)
{
    BaseViewController::viewWillTransitionToSize(size);
    // The parts stand side by side only when the new size is wider than high: 844 by 390 gives a
    // horizontal stack, 390 by 844 a vertical one, and a square counts as vertical.
    mainStackView->setAxis(size.width() > size.height() ? UIStackView::Horizontal : UIStackView::Vertical);
    mainStackView->layoutIfNeeded();
}

MKAnnotationView *MapViewController::viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation)
{
    return MapDelegateViews::marker(mapView, annotation, QStringLiteral("ic_locMarker"));
}

MKOverlayRenderer *MapViewController::rendererForOverlay(MKMapView *, MKOverlay *overlay)
{
    return MapDelegateViews::line<MKPolyline, MKPolylineRenderer>(overlay, darkColor(), RecordedLineWidth);
}
