#include "RouteDetailViewController.h"

#include "RouteCoordinates.h"
#include "RouteDuration.h"
#include "RouteReadFailureAlert.h"
#include "screenkit/routegpx/RouteGpx.h"
#include "screenkit/RoutePoints.h"
#include "RouteTrack.h"
#include "ScreenPicture.h"
#include "SpeedFigures.h"
#include "SpeedProfileView.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/MapDelegateViews.h"
#include "screenkit/ViewStyling.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/gpx/GpxWriter.h"
#include "platform/map/MKEdgePadding.h"
#include "platform/map/MKMapPoint.h"
#include "platform/map/MKMapRect.h"
#include "platform/map/MKMultiPolyline.h"
#include "platform/map/MKMultiPolylineRenderer.h"
#include "platform/map/MKPointAnnotation.h"
#include "platform/map/MKPolyline.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

namespace {
const QString StartTitle = QStringLiteral("Start");
const QString FinishTitle = QStringLiteral("Finish");
const QColor TrackColor = QColor::fromRgbF(0.28997406f, 0.4123888f, 1.0f, 0.8f);
const QColor LightGrey = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
constexpr double TrackWidth = 5;
constexpr double FitInset = 50;

void styleFigure(UILabel *label, const QString &text, double size)
{
    label->setFont(UIFont::named(QStringLiteral("Rubik-Medium"), size));
    label->setTextAlignment(UILabel::Center);
    label->setText(text);
}
}

RouteDetailViewController::RouteDetailViewController(QObject *parent)
    : BaseViewController(parent),
      backButton(outlet<UIButton>(QStringLiteral("backButton"))),
      shareButton(outlet<UIButton>(QStringLiteral("shareButton"))),
      mapView(outlet<MKMapView>(QStringLiteral("mapView"))),
      minSpeedTitleLabel(outlet<UILabel>(QStringLiteral("minSpeedTitleLabel"))),
      avgSpeedTitleLabel(outlet<UILabel>(QStringLiteral("avgSpeedTitleLabel"))),
      maxSpeedTitleLabel(outlet<UILabel>(QStringLiteral("maxSpeedTitleLabel"))),
      minSpeedView(outlet<UIView>(QStringLiteral("minSpeedView"))),
      avgView(outlet<UIView>(QStringLiteral("avgView"))),
      maxSpeedView(outlet<UIView>(QStringLiteral("maxSpeedView"))),
      timeView(outlet<UIView>(QStringLiteral("timeView"))),
      distanceView(outlet<UIView>(QStringLiteral("distanceView"))),
      minSpeedLabel(outlet<UILabel>(QStringLiteral("minSpeedLabel"))),
      avgSpeedLabel(outlet<UILabel>(QStringLiteral("avgSpeedLabel"))),
      maxSpeedLabel(outlet<UILabel>(QStringLiteral("maxSpeedLabel"))),
      minSpeedUnitLabel(outlet<UILabel>(QStringLiteral("minSpeedUnitLabel"))),
      avgSpeedUnitLabel(outlet<UILabel>(QStringLiteral("avgSpeedUnitLabel"))),
      maxSpeedUnitLabel(outlet<UILabel>(QStringLiteral("maxSpeedUnitLabel"))),
      totalDistanceLabel(outlet<UILabel>(QStringLiteral("totalDistanceLabel"))),
      totalDistanceUnitLabel(outlet<UILabel>(QStringLiteral("totalDistanceUnitLabel"))),
      totalTimeLabel(outlet<UILabel>(QStringLiteral("totalTimeLabel"))),
      totalTimeUnitLabel(outlet<UILabel>(QStringLiteral("totalTimeUnitLabel"))),
      speedProfileView(outlet<SpeedProfileView>(QStringLiteral("speedProfileView")))
{
    // The layout's texts, kept where the route gives no figure.
    for (UILabel *figure : {minSpeedLabel, avgSpeedLabel, maxSpeedLabel})
        styleFigure(figure, QStringLiteral("0"), 24);
    styleFigure(totalDistanceLabel, QStringLiteral("0.00"), 24);
    styleFigure(totalTimeLabel, QStringLiteral("00:00"), 24);
    for (UILabel *caption : {minSpeedTitleLabel, avgSpeedTitleLabel, maxSpeedTitleLabel, minSpeedUnitLabel,
                             avgSpeedUnitLabel, maxSpeedUnitLabel, totalDistanceUnitLabel, totalTimeUnitLabel})
        styleFigure(caption, QString(), 13);
    totalDistanceUnitLabel->setText(QStringLiteral("km"));
    totalTimeUnitLabel->setText(QStringLiteral("hh:mm"));
    backButton->setImage(QStringLiteral("ic_backArrow"));
    backButton->setAccessibilityLabel(localized(QStringLiteral("Back")));
    shareButton->setImage(QStringLiteral("ic_share"));
    shareButton->setAccessibilityLabel(localized(QStringLiteral("Share")));
    backButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { backButtonTapped(); });
    shareButton->addTarget(UIControl::Event::TouchUpInside, [this](UIControl *) { shareButtonTapped(); });
}

RouteDetailViewController::~RouteDetailViewController()
{
    mapView->setDelegate(nullptr);
}

void RouteDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    mapView->setDelegate(this);
    Q_ASSERT(viewModel);
    setUp();
    showLoadingOverlay(this);
    readPoints();
}

void RouteDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, true);
}

void RouteDetailViewController::setUp()
{
    minSpeedTitleLabel->setText(localized(QStringLiteral("min speed")));
    avgSpeedTitleLabel->setText(localized(QStringLiteral("avg speed")));
    maxSpeedTitleLabel->setText(localized(QStringLiteral("max speed")));
    styleFigurePanels();
}

void RouteDetailViewController::showUnit(const QString &unit)
{
    for (UILabel *label : {minSpeedUnitLabel, avgSpeedUnitLabel, maxSpeedUnitLabel})
        label->setText(unit);
}

void RouteDetailViewController::styleFigurePanels()
{
    const QColor background = Bundle::main().color(QStringLiteral("generalBackgroundColor"));
    for (UIView *view : {static_cast<UIView *>(backButton), static_cast<UIView *>(shareButton), minSpeedView,
                         maxSpeedView, avgView, timeView, distanceView, static_cast<UIView *>(speedProfileView)})
        addShadow(view, 1, 1, LightGrey, background, 0.4, 10);
}

// Reading the route's records one at a time, then sorting, locating and measuring its points and
// finding the area they cover run off the main thread, so that a route of any length costs memory for its points only; the
// loading overlay shows how far the reading has come. The points come back with the result, so
// no two threads hold them at once. A route that is no map of points (missing, or a stray leaf)
// shows the layout's figures.
void RouteDetailViewController::readPoints()
{
    drawLines.clear();
    QPointer<RouteDetailViewController> self(this);
    DispatchQueue::global().async([self, route = route]() {
        RoutePoints::RouteRead read = RoutePoints::read(route, [self](double fraction) {
            DispatchQueue::main().async([self, fraction] {
                if (self)
                    showLoadingProgress(self, fraction);
            });
        });
        std::optional<RouteExtent> extent;
        RouteTrack track;
        if (read.points.size() >= 2) {
            const QList<CLLocationCoordinate2D> coordinates = RouteCoordinates::of(read.points);
            track = RouteTrack::of(coordinates);
            extent = extentOf(coordinates);
        }
        DispatchQueue::main().async([self, read = std::move(read), extent, track = std::move(track)]() mutable {
            if (!self)
                return;
            if (read.error) {
                hideLoadingOverlay(self);
                showRouteReadFailure(self, *read.error);
                return;
            }
            self->showUnit(read.unit);
            self->drawLines = std::move(read.points);
            if (self->drawLines.size() >= 2)
                self->showRoute(extent, track);
            hideLoadingOverlay(self);
        });
    });
}

// None for a route none of whose positions read.
std::optional<RouteDetailViewController::RouteExtent>
RouteDetailViewController::extentOf(const QList<CLLocationCoordinate2D> &coordinates)
{
    if (coordinates.isEmpty())
        return std::nullopt;
    MKMapRect area = MKMapRectNull;
    for (const CLLocationCoordinate2D &coordinate : coordinates) {
        const MKMapPoint point = MKMapPointForCoordinate(coordinate);
        area = MKMapRectUnion(area, MKMapRectMake(point.x, point.y, 0, 0));
    }
    return RouteExtent{coordinates.first(), coordinates.last(), area};
}

// A route whose positions all fail to read still shows its speeds and duration, but has
// nothing to mark, draw, measure or fit.
void RouteDetailViewController::showRoute(const std::optional<RouteExtent> &extent, const RouteTrack &track)
{
    if (extent) {
        addMarkers(*extent);
        showTrack(track);
    }
    showSpeedFigures();
    speedProfileView->show(SpeedProfile::of(drawLines, track), SpeedFigures::of(drawLines).avg,
                           minSpeedUnitLabel->text());
    showDuration();
    if (extent)
        fitMap(extent->area);
}

void RouteDetailViewController::addMarkers(const RouteExtent &extent)
{
    mapView->addAnnotations({new MKPointAnnotation(extent.start, StartTitle), new MKPointAnnotation(extent.finish, FinishTitle)});
}

void RouteDetailViewController::showTrack(const RouteTrack &track)
{
    QList<MKPolyline *> segments;
    segments.reserve(track.segments.size());
    for (const RouteTrack::Coordinates &segment : track.segments)
        segments.append(MKPolyline::polylineWithCoordinates(segment.constData(), segment.size()));
    mapView->addOverlay(new MKMultiPolyline(segments));
    totalDistanceLabel->setText(track.kilometresText());
}

void RouteDetailViewController::showSpeedFigures()
{
    const SpeedFigures figures = SpeedFigures::of(drawLines);
    avgSpeedLabel->setText(QString::number(figures.avg));
    maxSpeedLabel->setText(QString::number(figures.max));
    minSpeedLabel->setText(QString::number(figures.min));
}

void RouteDetailViewController::showDuration()
{
    if (const std::optional<QString> duration = routeDurationText(drawLines.first().Time, drawLines.last().Time))
        totalTimeLabel->setText(*duration);
}

void RouteDetailViewController::fitMap(const MKMapRect &area)
{
    mapView->setVisibleMapRect(area, MKEdgePadding{FitInset, FitInset, FitInset, FitInset}, true);
}

void RouteDetailViewController::backButtonTapped()
{
    if (UINavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void RouteDetailViewController::shareButtonTapped()
{
    auto *sheet = new UIActivityViewController(screenPicture(), QString());
    // Only a route the screen draws has a track to export. The speeds are in the unit shown.
    if (drawLines.size() >= 2) {
        sheet->addFile({QStringLiteral("Export GPX"), QStringLiteral("gpx"), QStringLiteral("GPX tracks"),
                        [points = drawLines, unit = minSpeedUnitLabel->text(), name = routeName] {
                            return GpxWriter::write(RouteGpx::track(points, unit, name));
                        },
                        routeName});
    }
    presentViewController(sheet, true);
}

MKAnnotationView *RouteDetailViewController::viewForAnnotation(MKMapView *map, MKAnnotation *annotation)
{
    QString image;
    if (annotation->title() == FinishTitle)
        image = QStringLiteral("ic_newStop");
    else if (annotation->title() == StartTitle)
        image = QStringLiteral("ic_newStart");
    return MapDelegateViews::marker(map, annotation, image);
}

MKOverlayRenderer *RouteDetailViewController::rendererForOverlay(MKMapView *, MKOverlay *overlay)
{
    return MapDelegateViews::line<MKMultiPolyline, MKMultiPolylineRenderer>(overlay, TrackColor, TrackWidth);
}
