#pragma once

#include "platform/map/MKMapRect.h"

#include "screenkit/DrawLine.h"
#include "RouteDetailContent.h"
#include "RouteDetailViewModel.h"
#include "screenkit/BaseViewController.h"
#include "platform/database/DataSnapshot.h"
#include "platform/location/CLLocationCoordinate2D.h"
#include "platform/map/MKMapView.h"
#include "platform/map/MKMapViewDelegate.h"

#include <QList>
#include <optional>
#include <memory>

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
    // Every point of the route in Order, once read; none for a route too long to hold whole.
    QList<DrawLine> drawLines;
    // How many points the route has, once read.
    qsizetype pointCount = 0;
    // Routes of up to this many points are held and drawn whole, longer ones thinned (see
    // RouteDetailContent); set before the screen loads.
    qsizetype pointsHeldWhole = RouteDetailContent::DefaultWholePoints;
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
    // Why the share sheet offers no GPX export of the route; none when it offers one.
    std::optional<QString> gpxExportRefusal() const;

    MKAnnotationView *viewForAnnotation(MKMapView *mapView, MKAnnotation *annotation) override;
    MKOverlayRenderer *rendererForOverlay(MKMapView *mapView, MKOverlay *overlay) override;

private:
    void setUp();
    void styleFigurePanels();
    void readPoints();
    void showUnit(const QString &unit);
    void showRoute(const RouteDetailContent &content);
    void addMarkers(const RouteDetailContent::Extent &extent);
    void showTrack(const RouteTrack &track);
    void showSpeedFigures(const SpeedFigures &speeds);
    void showDuration(const RouteDetailContent &content);
    void fitMap(const MKMapRect &area);
};
