/*
 * Shows one recorded route: its track on a map, speed figures and profile, distance and duration,
 * with sharing as a picture or GPX. Loading the view puts up an overlay and starts a background
 * read; the finished content returns to the main queue, which fills the labels, profile and map.
 * The map then calls back here, as its delegate, for the markers and the track's renderer. The
 * kept point count and point list together decide later whether GPX export is offered, because a
 * thinned route has a count but no points.
 */
#include "RouteDetailViewController.h"

#include "RouteDuration.h"
#include "RouteReadFailureAlert.h"
#include "screenkit/routegpx/RouteGpx.h"
#include "RouteTrack.h"
#include "ScreenPicture.h"
#include "SpeedProfileView.h"
#include "screenkit/LoadingOverlay.h"
#include "screenkit/MapDelegateViews.h"
#include "screenkit/ViewStyling.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/location/gpx/GpxWriter.h"
#include "platform/map/MKEdgePadding.h"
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
// Besides being the markers' titles, these tell the two ends apart in viewForAnnotation, so
// markers and delegate must use the same constants.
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
    // These placeholders stay on screen when the read fails, when the route has fewer than two
    // points, or when a single figure cannot be worked out.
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
    // The map view belongs to the base class's view tree and outlives this part of the object, so
    // it must not keep a delegate that is already half destroyed.
    mapView->setDelegate(nullptr);
}

void RouteDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Set before any annotation or overlay is added, so that the map can ask for their views and
    // renderers.
    mapView->setDelegate(this);
    Q_ASSERT(viewModel);
    setUp();
    // Shown before the reading starts, since the progress reports and the final hiding both refer
    // to it.
    showLoadingOverlay(this);
    readPoints();
}

void RouteDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The screen has its own back button in place of the bar's. Hiding is repeated at each
    // appearance because another screen on the stack may have shown the bar.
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
    // The minimum's label also serves as the record of the unit: the speed profile and the GPX
    // export read it back from there, so it must be set before either is used.
    for (UILabel *label : {minSpeedUnitLabel, avgSpeedUnitLabel, maxSpeedUnitLabel})
        label->setText(unit);
}

void RouteDetailViewController::styleFigurePanels()
{
    const QColor background = Bundle::main().color(QStringLiteral("generalBackgroundColor"));
    // The casts give the list a single element type, as the buttons and the profile view are
    // subclasses of UIView.
    for (UIView *view : {static_cast<UIView *>(backButton), static_cast<UIView *>(shareButton), minSpeedView,
                         maxSpeedView, avgView, timeView, distanceView, static_cast<UIView *>(speedProfileView)})
        addShadow(view, 1, 1, LightGrey, background, 0.4, 10);
}

// Reading the route's records, sorting, locating and measuring its points, thinning a route too
// long to hold whole and finding the area it covers run off the main thread (RouteDetailContent),
// so that a route of any length opens in bounded memory; the loading overlay shows how far the
// reading has come. The points come back with the result, so no two threads hold them at once.
// A route that is no map of points (missing, or a stray leaf) shows the layout's figures.
void RouteDetailViewController::readPoints()
{
    // Until a read succeeds the list stays empty, which also keeps the GPX export off.
    drawLines.clear();
    QPointer<RouteDetailViewController> self(this);
    // The route and the limit are copied into the task, so the background thread reads no member
    // of a controller that may be closed meanwhile.
    DispatchQueue::global().async([self, route = route, wholePoints = pointsHeldWhole]() {
        RouteDetailContent content = RouteDetailContent::read(route, wholePoints, [self](double fraction) {
            // Progress arrives on the reading threads, while the overlay belongs to the main one.
            // The controller is checked there too, where it cannot be destroyed between the check
            // and the use.
            DispatchQueue::main().async([self, fraction] {
                if (self)
                    showLoadingProgress(self, fraction);
            });
        });
        // Mutable so that the points can be moved out of the captured content rather than copied.
        DispatchQueue::main().async([self, content = std::move(content)]() mutable {
            if (!self)
                return;
            if (content.failure) {
                // The overlay goes before the alert comes up. The count and points are left
                // untouched, so a failed route has nothing to export.
                hideLoadingOverlay(self);
                showRouteReadFailure(self, *content.failure);
                return;
            }
            self->showUnit(content.unit);
            // The count covers the whole route even when it was thinned and the list below is
            // empty; gpxExportRefusal relies on that difference.
            self->pointCount = content.pointCount;
            // From here on content.points is empty, so showRoute must work from the other fields
            // of the content.
            self->drawLines = std::move(content.points);
            // With no point or just one, RouteDetailContent leaves its figures unset, and showing
            // them would replace the layout's texts with meaningless values.
            if (content.pointCount >= 2)
                self->showRoute(content);
            hideLoadingOverlay(self);
        });
    });
}

// A route whose positions all fail to read still shows its speeds and duration, but has
// nothing to mark, draw, measure or fit.
void RouteDetailViewController::showRoute(const RouteDetailContent &content)
{
    if (content.extent) {
        addMarkers(*content.extent);
        showTrack(content.track);
        // Taken from the content rather than the track, because a thinned track leaves points out
        // and would measure differently.
        totalDistanceLabel->setText(RouteTrack::kilometresText(content.distanceMetres));
    }
    showSpeedFigures(content.speeds);
    // The unit comes from the label that showUnit filled just before this method was called.
    speedProfileView->show(content.profile, content.speeds.avg, minSpeedUnitLabel->text());
    showDuration(content);
    if (content.extent)
        fitMap(content.extent->area);
}

void RouteDetailViewController::addMarkers(const RouteDetailContent::Extent &extent)
{
    mapView->addAnnotations({new MKPointAnnotation(extent.start, StartTitle), new MKPointAnnotation(extent.finish, FinishTitle)});
}

void RouteDetailViewController::showTrack(const RouteTrack &track)
{
    // A track may come in several segments. They go into one overlay, so the gaps between them
    // stay undrawn and the map needs a single renderer for the whole route.
    QList<MKPolyline *> segments;
    segments.reserve(track.segments.size());
    for (const RouteTrack::Coordinates &segment : track.segments)
        segments.append(MKPolyline::polylineWithCoordinates(segment.constData(), segment.size()));
    mapView->addOverlay(new MKMultiPolyline(segments));
}

void RouteDetailViewController::showSpeedFigures(const SpeedFigures &speeds)
{
    avgSpeedLabel->setText(QString::number(speeds.avg));
    maxSpeedLabel->setText(QString::number(speeds.max));
    minSpeedLabel->setText(QString::number(speeds.min));
}

void RouteDetailViewController::showDuration(const RouteDetailContent &content)
{
    // When the two times yield no duration, the label keeps its 00:00.
    if (const std::optional<QString> duration = routeDurationText(content.firstTime, content.lastTime))
        totalTimeLabel->setText(*duration);
}

void RouteDetailViewController::fitMap(const MKMapRect &area)
{
    // The inset on all four sides keeps the end markers and the wide line off the map's edges.
    mapView->setVisibleMapRect(area, MKEdgePadding{FitInset, FitInset, FitInset, FitInset}, true);
}

void RouteDetailViewController::backButtonTapped()
{
    // Outside a navigation stack the button does nothing.
    if (UINavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void RouteDetailViewController::shareButtonTapped()
{
    // The picture is taken before the sheet is presented, so the sheet is not in it.
    auto *sheet = new UIActivityViewController(screenPicture(), QString());
    // The speeds are in the unit shown.
    if (!gpxExportRefusal()) {
        // The file's contents are produced only when the sheet calls the function. It holds its
        // own copies of the points, unit and name, and so does not depend on the controller's
        // later state; the list is implicitly shared, which makes that copy cheap.
        sheet->addFile({QStringLiteral("Export GPX"), QStringLiteral("gpx"), QStringLiteral("GPX tracks"),
                        [points = drawLines, unit = minSpeedUnitLabel->text(), name = routeName] {
                            return GpxWriter::write(RouteGpx::track(points, unit, name));
                        },
                        routeName});
    }
    presentViewController(sheet, true);
}

// Only a route the screen draws has a track to export, and only one held whole has every point
// of it at hand.
std::optional<QString> RouteDetailViewController::gpxExportRefusal() const
{
    // Tested first, because a thinned route also has an empty list and would otherwise be reported
    // as having no track. With a limit of 1000000, a route of 1200000 points compares 1200000 with
    // 0 and is refused here; one of 800 compares 800 with 800 and passes.
    if (pointCount > drawLines.size())
        return QStringLiteral("a route of more than %1 points cannot be exported as GPX; this one has %2")
            .arg(pointsHeldWhole)
            .arg(pointCount);
    // Catches a route of one point, where both counts are 1, and also sharing before the read has
    // finished or after it failed, where both are 0.
    if (drawLines.size() < 2)
        return QStringLiteral("this route has no track to export");
    return std::nullopt;
}

MKAnnotationView *RouteDetailViewController::viewForAnnotation(MKMapView *map, MKAnnotation *annotation)
{
    // Stays empty for an annotation with any other title.
    QString image;
    if (annotation->title() == FinishTitle)
        image = QStringLiteral("ic_newStop");
    else if (annotation->title() == StartTitle)
        image = QStringLiteral("ic_newStart");
    return MapDelegateViews::marker(map, annotation, image);
}

MKOverlayRenderer *RouteDetailViewController::rendererForOverlay(MKMapView *, MKOverlay *overlay)
{
    // The overlay type must match the one showTrack adds; changing it there means changing it and
    // its renderer here.
    return MapDelegateViews::line<MKMultiPolyline, MKMultiPolylineRenderer>(overlay, TrackColor, TrackWidth);
}
