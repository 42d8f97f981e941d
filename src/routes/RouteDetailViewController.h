#pragma once

#include "platform/map/MKMapRect.h"

#include "screenkit/DrawLine.h"
#include "RouteDetailViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DataSnapshot.h"
#include "platform/location/CLLocationCoordinate2D.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"

#include <QList>
#include <optional>
#include <memory>

struct RouteTrack;
class SpeedProfileView;
class UIButton;
class UILabel;

// One recorded route: its track with start and finish markers, its speed figures in the unit
// it was recorded in, its distance and its duration; a picture of it can be shared, and its
// track exported as GPX.
class RouteDetailViewController : public BaseViewController,
                                  public RouteDetailViewModelDelegate,
                                  public MKMapViewDelegate
{
    Q_OBJECT
public:
    explicit RouteDetailViewController(QObject *parent = nullptr);
    ~RouteDetailViewController() override;

    std::unique_ptr<RouteDetailViewModelProtocol> viewModel;
    // The route's node, given by the builder; its points may still be in the database.
    DataSnapshot route;
    UIButton *backButton;
    UIButton *shareButton;
    MKMapView *mapView;
    QList<DrawLine> drawLines;
    // The route's title as the route list shows it; the name of its GPX export.
    QString routeName;
    UILabel *minSpeedTitleLabel;
    UILabel *avgSpeedTitleLabel;
    UILabel *maxSpeedTitleLabel;
    UIView *minSpeedView;
    UIView *avgView;
    UIView *maxSpeedView;
    UIView *timeView;
    UIView *distanceView;
    UILabel *minSpeedLabel;
    UILabel *avgSpeedLabel;
    UILabel *maxSpeedLabel;
    UILabel *minSpeedUnitLabel;
    UILabel *avgSpeedUnitLabel;
    UILabel *maxSpeedUnitLabel;
    UILabel *totalDistanceLabel;
    UILabel *totalDistanceUnitLabel;
    UILabel *totalTimeLabel;
    UILabel *totalTimeUnitLabel;
    SpeedProfileView *speedProfileView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void backButtonTapped();
    void shareButtonTapped();

    MKAnnotationView *viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation) override;
    MKOverlayRenderer *rendererForOverlay(MKMapView *mapView, MKOverlay *overlay) override;

private:
    void setUp();
    void styleFigurePanels();
    void readPoints();
    void showUnit(const QString &unit);
    // Where the route lies: its first and last position, and the map area around all of them.
    struct RouteExtent
    {
        CLLocationCoordinate2D start;
        CLLocationCoordinate2D finish;
        MKMapRect area;
    };
    static std::optional<RouteExtent> extentOf(const QList<CLLocationCoordinate2D> &coordinates);
    void showRoute(const std::optional<RouteExtent> &extent, const RouteTrack &track);
    void addMarkers(const RouteExtent &extent);
    void showTrack(const RouteTrack &track);
    void showSpeedFigures();
    void showDuration();
    void fitMap(const MKMapRect &area);
};
