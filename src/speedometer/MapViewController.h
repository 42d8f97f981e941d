#pragma once

#include "MapViewModel.h"
#include "MapScreens.h"
#include "RouteRecorder.h"
#include "SpokenSpeed.h"
#include "screenkit/BaseViewController.h"
#include "platform/location/CLLocationManager.h"
#include "platform/location/CLLocationManagerDelegate.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"

#include <QList>
#include <memory>

class LottieAnimationView;
class MKPolyline;
class UIButton;
class UIImageView;
class UILabel;
class UIStackView;

// The app's hub: the live speed readout over the map, the display modes, the map controls and
// the doors to the other screens.
class MapViewController : public BaseViewController,
                          public MapViewModelDelegate,
                          public CLLocationManagerDelegate,
                          public MKMapViewDelegate
{
    Q_OBJECT
public:
    explicit MapViewController(QObject *parent = nullptr);
    ~MapViewController() override;

    UIView *speedNewView;
    UILabel *speedNewlabelValue;
    UIStackView *mainStackView;
    UIStackView *topStackView;
    UIStackView *bottomStackView;
    UIView *gpsView;
    UIView *timeView;
    UILabel *speedUnitLabel;
    MKMapView *mapkit;
    UIButton *basemapButton;
    UIButton *locationButton;
    UIButton *recordButton;
    UIButton *archiveButton;
    UIButton *menuButton;
    UIButton *fullScreenButton;
    UIImageView *gpsImageView;
    UIButton *fullScreenButton1;
    UILabel *kmCalculateLabel;
    LottieAnimationView *animationView = nullptr;
    UIButton *photoButton;
    // Near the speed figure in both modes: "Demo drive" or "Replay: FILE" while fixes are not the
    // user's own, and what the fix source is doing when it does not deliver.
    UILabel *sourceLabel;
    UILabel *sourceStatusLabel;
    CLLocationManager *locationManager;
    QString speedtextValue = QStringLiteral("km/h");
    std::unique_ptr<MapViewModelProtocol> viewModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF &size) override;

    // Actions.
    void refreshSpeedUnitValueWithNotification();
    void kmhmphClicked();
    void fullButtonTapped();
    void basemapButtonTapped();
    void locationButtonTapped();
    void recordButtonTapped();
    void archiveButtonTapped();
    void menuButtonTapped();
    void photoButton_tapped();
    // Ends the running recording as the record button's confirmed stop does.
    void stopRecording();


    void locationManagerDidUpdateLocations(CLLocationManager *manager, const QList<CLLocation> &locations) override;
    void locationManagerDidChangeSourceStatus(CLLocationManager *manager) override;
    MKAnnotationView *viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation) override;
    MKOverlayRenderer *rendererForOverlay(MKMapView *mapView, MKOverlay *overlay) override;

    MapScreens screens;

    // The route recording this screen starts, stops and draws; made when the view loads.
    const RouteRecorder &recorder() const { return *m_recorder; }

private:
    void setupUI();
    void setupLocationManager();
    void connectActions();
    void setUnitCaption();
    void nameSpeedFigure();
    void applyDisplayMode();
    void showModeToggle(const QString &image, const QString &labelKey);
    void showSourceStatus();
    void styleControls();
    void askForReview();
    void showPermissionAlert();
    void showRouteNotSavedAlert(const QString &reason);
    void openScreen(const MapScreens::Factory &factory);
    void restoreRecordingState();
    void stopAnimation();
    void askForRouteName(const QString &typed, const QString &message);
    void routeNameEntered(const QString &name);
    void startRecording(const QString &routeKey);
    void askToStopRecording();
    void playRecordAnimation();
    void showRecordingControls(bool recording);
    void runRecordingStep(const QList<CLLocation> &locations);
    void drawSegment(const RecordingStep::Segment &segment);

    RouteRecorder *m_recorder = nullptr;
    SpokenSpeed m_spokenSpeed;
    // The recording's line on the map (owned by the map view) and where it ends: a segment that
    // starts there extends it; any other starts a new line.
    MKPolyline *liveLine = nullptr;
    CLLocationCoordinate2D liveLineEnd{};
};
