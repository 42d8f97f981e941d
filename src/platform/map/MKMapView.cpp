/*
 * Holds the map's overlays, annotations, user location and camera, and asks the delegate once for
 * what draws each overlay and annotation. Camera changes pass through moveCamera(), which
 * normalizes the camera and signals only real changes. setCamera() also drops the kept fit, while
 * keepFit() moves the camera without dropping it, so that a framed rectangle is framed again when
 * the view's size or uncovered area changes. Panning ends user tracking; zooming leaves it on.
 */
#include "MKMapView.h"

#include "MKAnnotationView.h"
#include "MKMapViewDelegate.h"
#include "MKPolyline.h"

#include <algorithm>
#include <cmath>

namespace {
// Gives each view of the map a single form, so that moveCamera() can tell by comparison whether
// anything changed.
MKMapCamera normalized(MKMapCamera camera)
{
    CLLocationCoordinate2D &center = camera.centerCoordinate;
    center.latitude = std::clamp(center.latitude, -kMKMaximumMercatorLatitude, kMKMaximumMercatorLatitude);
    center.longitude = std::remainder(center.longitude, 360.0);
    // remainder() can give either end of its range: 540 becomes -180 but 180 stays 180, though
    // both are the same meridian.
    if (center.longitude == 180.0)
        center.longitude = -180.0;
    // fmod() keeps the sign, so -90 is raised to 270; the outer fmod() brings 90, raised to 450,
    // back to 90.
    camera.heading = std::fmod(std::fmod(camera.heading, 360.0) + 360.0, 360.0);
    camera.pitch = std::clamp(camera.pitch, 0.0, 90.0);
    camera.centerCoordinateDistance = std::clamp(camera.centerCoordinateDistance,
                                                 MKMapView::kMinimumCameraDistance, MKMapView::kMaximumCameraDistance);
    return camera;
}
}

MKMapView::MKMapView(QObject *parent) : UIView(parent)
{
    // The signal is also sent for changes that have nothing to do with layout; keepFit() returns
    // at once for those.
    connect(this, &UIView::changed, this, &MKMapView::keepFit);
}

MKMapView::~MKMapView() = default;

void MKMapView::setDelegate(MKMapViewDelegate *delegate)
{
    m_delegate = delegate;
    // Renderers and views already obtained stay when the delegate is replaced or cleared.
    if (!m_delegate)
        return;
    // Whatever joined the map before there was anyone to ask is asked about now.
    for (qsizetype index = 0; index < qsizetype(m_overlays.size()); ++index)
        askForRenderer(index);
    for (MKAnnotation *annotation : annotations())
        askForView(annotation);
}

void MKMapView::setShowsUserLocation(bool shows)
{
    if (shows == m_showsUserLocation)
        return;
    m_showsUserLocation = shows;
    emit changed();
    // Before the first location there is nothing to show; setUserLocation() asks for the view
    // then.
    if (isUserLocationShown())
        askForView(&m_userLocation);
    emit annotationsChanged();
}

void MKMapView::setUserTrackingMode(int mode)
{
    if (mode < TrackingNone || mode > TrackingFollowWithHeading || mode == m_userTrackingMode)
        return;
    const int previous = m_userTrackingMode;
    m_userTrackingMode = mode;
    emit changed();
    if (mode == TrackingNone)
        return;
    // Switching between the two following modes keeps the zoom. The flag waits in followUser()
    // until a location is known.
    if (previous == TrackingNone)
        m_zoomToFollow = true;
    // Only a switch to the other following mode turns north up; TrackingNone has returned above
    // and leaves the heading as it is.
    if (previous == TrackingFollowWithHeading) {
        MKMapCamera northUp = m_camera;
        northUp.heading = 0;
        setCamera(northUp);
    }
    followUser();
}

void MKMapView::setUserLocation(const CLLocation &location)
{
    // Stored first, because the visibility check and followUser() both read it.
    m_userLocation.setLocation(location);
    if (isUserLocationShown())
        askForView(&m_userLocation);
    followUser();
    emit annotationsChanged();
}

void MKMapView::addOverlay(MKOverlay *overlay)
{
    if (!overlay)
        return;
    // The map owns the overlay from here on. The entry goes in before the delegate is asked, since
    // askForRenderer() works by index.
    m_overlays.push_back({std::unique_ptr<MKOverlay>(overlay), nullptr, false});
    askForRenderer(qsizetype(m_overlays.size()) - 1);
    emit overlaysChanged();
}

bool MKMapView::extendPolyline(MKPolyline *polyline, CLLocationCoordinate2D coordinate)
{
    // The pointer is only compared until it is found among the overlays, so null or a polyline no
    // longer on the map gives false and nothing is appended.
    const bool shown = polyline && std::any_of(m_overlays.begin(), m_overlays.end(), [polyline](const OverlayEntry &entry) {
        return entry.overlay.get() == polyline;
    });
    if (!shown)
        return false;
    polyline->appendCoordinate(coordinate);
    emit overlaysChanged();
    return true;
}

void MKMapView::removeOverlay(MKOverlay *overlay)
{
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [overlay](const OverlayEntry &entry) { return entry.overlay.get() == overlay; });
    if (found == m_overlays.end())
        return;
    // This deletes the overlay, so the caller's pointer is no longer valid.
    m_overlays.erase(found);
    emit overlaysChanged();
}

void MKMapView::removeOverlays(const QList<MKOverlay *> &overlays)
{
    for (MKOverlay *overlay : overlays)
        removeOverlay(overlay);
}

QList<MKOverlay *> MKMapView::overlays() const
{
    QList<MKOverlay *> list;
    list.reserve(qsizetype(m_overlays.size()));
    for (const OverlayEntry &entry : m_overlays)
        list.append(entry.overlay.get());
    return list;
}

MKOverlayRenderer *MKMapView::rendererForOverlay(const MKOverlay *overlay) const
{
    for (const OverlayEntry &entry : m_overlays) {
        if (entry.overlay.get() == overlay)
            return entry.renderer.get();
    }
    // Null also comes back for a known overlay that has no renderer yet or was given none.
    return nullptr;
}

QList<const MKOverlayRenderer *> MKMapView::renderers() const
{
    QList<const MKOverlayRenderer *> list;
    list.reserve(qsizetype(m_overlays.size()));
    for (const OverlayEntry &entry : m_overlays) {
        if (entry.renderer)
            list.append(entry.renderer.get());
    }
    return list;
}

void MKMapView::addAnnotation(MKAnnotation *annotation)
{
    // The user location is a member of the map and must not come under the list's ownership,
    // although annotations() hands it out with the others.
    if (!annotation || annotation == &m_userLocation)
        return;
    m_annotations.emplace_back(annotation);
    askForView(annotation);
    emit annotationsChanged();
}

void MKMapView::addAnnotations(const QList<MKAnnotation *> &annotations)
{
    for (MKAnnotation *annotation : annotations)
        addAnnotation(annotation);
}

void MKMapView::removeAnnotation(MKAnnotation *annotation)
{
    const auto found = std::find_if(m_annotations.begin(), m_annotations.end(),
                                    [annotation](const auto &owned) { return owned.get() == annotation; });
    if (found == m_annotations.end())
        return;
    // The view lets go of the annotation before the annotation is deleted. take() gives null when
    // there is no view, which retireView() ignores.
    retireView(m_views.take(annotation));
    m_annotations.erase(found);
    emit annotationsChanged();
}

void MKMapView::removeAnnotations(const QList<MKAnnotation *> &annotations)
{
    for (MKAnnotation *annotation : annotations)
        removeAnnotation(annotation);
}

QList<MKAnnotation *> MKMapView::annotations() const
{
    QList<MKAnnotation *> list;
    list.reserve(qsizetype(m_annotations.size()) + 1);
    for (const auto &annotation : m_annotations)
        list.append(annotation.get());
    // The method is const but the list holds mutable pointers, hence the cast.
    if (isUserLocationShown())
        list.append(const_cast<MKUserLocation *>(&m_userLocation));
    return list;
}

MKAnnotationView *MKMapView::viewForAnnotation(const MKAnnotation *annotation) const
{
    return m_views.value(annotation);
}

MKAnnotationView *MKMapView::dequeueReusableAnnotationViewWithIdentifier(const QString &identifier)
{
    const auto queue = m_reusableViews.find(identifier);
    if (queue == m_reusableViews.end() || queue->isEmpty())
        return nullptr;
    // Taking the view out of the queue keeps it from being handed to two annotations; adoptView()
    // gives it the new one.
    return queue->takeLast();
}

void MKMapView::setCamera(const MKMapCamera &camera, bool)
{
    // A camera set from outside replaces the framed rectangle, which would otherwise return at the
    // next resize. The unnamed argument has no effect: the camera moves at once.
    m_fit.reset();
    moveCamera(camera);
}

void MKMapView::moveCamera(const MKMapCamera &camera)
{
    const MKMapCamera next = normalized(camera);
    // Compared after normalizing, so asking for heading 360 while at 0 sends no signal.
    if (next == m_camera)
        return;
    m_camera = next;
    emit cameraChanged();
}

void MKMapView::setCenterCoordinate(CLLocationCoordinate2D coordinate, bool animated)
{
    MKMapCamera moved = m_camera;
    moved.centerCoordinate = coordinate;
    setCamera(moved, animated);
}

void MKMapView::setVisibleMapRect(const MKMapRect &rect, const MKEdgePadding &padding, bool)
{
    if (MKMapRectIsNull(rect))
        return;
    // The empty size matches no laid-out view, so keepFit() fits now, or at the first change that
    // gives the view bounds.
    m_fit = KeptFit{rect, padding, {}, {}};
    keepFit();
}

void MKMapView::rendererDidPan(double dx, double dy)
{
    m_fit.reset();
    // Otherwise the next location would pull the map back under the user's finger.
    setUserTrackingMode(TrackingNone);
    const MapViewport current = viewport();
    const QPointF middle(current.size().width() / 2, current.size().height() / 2);
    // Dragging 10 points right centres what lay 10 points left of the middle.
    moveCenterKeepingScale(current.mapPointForPoint(middle - QPointF(dx, dy)), current.scale());
}

void MKMapView::rendererDidZoom(double factor, double x, double y)
{
    m_fit.reset();
    // Written as a negation so that NaN is turned away too.
    if (!(factor > 0) || bounds().isEmpty())
        return;
    const MapViewport current = viewport();
    const double scale = current.scale() * factor;
    // While following, the zoom is about the centre, whatever the anchor, so the user's location
    // stays in the middle.
    if (m_userTrackingMode != TrackingNone) {
        moveCenterKeepingScale(current.center(), scale);
        return;
    }
    // The anchor's map point stays under the anchor: its offset from the centre shrinks by `factor`.
    const MKMapPoint anchor = current.mapPointForPoint(QPointF(x, y));
    // With the centre at 0, the anchor at 100 and a factor of 2, the centre moves to 50: half the
    // distance at twice the scale leaves the anchor in place.
    const MKMapPoint center = current.center();
    moveCenterKeepingScale({anchor.x - (anchor.x - center.x) / factor, anchor.y - (anchor.y - center.y) / factor},
                           scale);
}

void MKMapView::askForRenderer(qsizetype index)
{
    if (!m_delegate || m_overlays[size_t(index)].asked)
        return;
    // Set before the call, so a delegate that calls back into the map is not asked again for this
    // overlay; a null answer is final too.
    m_overlays[size_t(index)].asked = true;
    MKOverlayRenderer *renderer = m_delegate->rendererForOverlay(this, m_overlays[size_t(index)].overlay.get());
    // The delegate may have added overlays meanwhile; the index still names this one.
    m_overlays[size_t(index)].renderer.reset(renderer);
}

void MKMapView::askForView(MKAnnotation *annotation)
{
    if (!m_delegate || m_views.contains(annotation))
        return;
    // The null entry stops a nested request and stays if the delegate has no view to give, so that
    // repeated location updates do not ask again.
    m_views.insert(annotation, nullptr);
    adoptView(annotation, m_delegate->viewForAnnotation(this, annotation));
}

void MKMapView::adoptView(MKAnnotation *annotation, MKAnnotationView *view)
{
    if (!view)
        return;
    // The delegate may return a view that is still queued; left there, it could be handed out a
    // second time.
    for (QList<MKAnnotationView *> &queue : m_reusableViews)
        queue.removeAll(view);
    view->setParent(this);
    view->setAnnotation(annotation);
    // A reused view still has its earlier connection, and a second one would double each signal.
    connect(view, &UIView::changed, this, &MKMapView::annotationsChanged, Qt::UniqueConnection);
    m_views.insert(annotation, view);
}

void MKMapView::retireView(MKAnnotationView *view)
{
    if (!view)
        return;
    // A queued view must not keep a pointer to an annotation that is about to be deleted.
    view->setAnnotation(nullptr);
    // Without an identifier the view is not kept for reuse, so it is deleted.
    if (view->reuseIdentifier().isEmpty())
        delete view;
    else
        m_reusableViews[view->reuseIdentifier()].append(view);
}

bool MKMapView::isUserLocationShown() const
{
    return m_showsUserLocation && m_userLocation.location().has_value();
}

void MKMapView::followUser()
{
    if (m_userTrackingMode == TrackingNone || !m_userLocation.location())
        return;
    const CLLocation &location = *m_userLocation.location();
    MKMapCamera camera = m_camera;
    camera.centerCoordinate = location.coordinate();
    // A negative course means the direction is unknown, and the map keeps its heading.
    if (m_userTrackingMode == TrackingFollowWithHeading && location.course() >= 0)
        camera.heading = location.course();
    // The minimum only brings the camera closer; a map already nearer than the follow distance
    // stays there.
    if (m_zoomToFollow)
        camera.centerCoordinateDistance = std::min(camera.centerCoordinateDistance, kFollowCameraDistance);
    m_zoomToFollow = false;
    setCamera(camera);
}

void MKMapView::moveCenterKeepingScale(MKMapPoint center, double scale)
{
    MKMapCamera camera = m_camera;
    camera.centerCoordinate = MKCoordinateForMapPoint(center);
    // The same scale needs a different distance at another latitude, because Mercator stretches
    // towards the poles.
    camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, camera.centerCoordinate.latitude,
                                                                    bounds().height());
    setCamera(camera);
}

void MKMapView::fit(const MKMapRect &rect, const MKEdgePadding &padding)
{
    const QSizeF size = bounds().size();
    // Padding wider than the view would make the scale zero or negative; one point is the least
    // room left.
    const double width = std::max(size.width() - padding.left - padding.right, 1.0);
    const double height = std::max(size.height() - padding.top - padding.bottom, 1.0);
    // A rectangle without extent fits at any scale: the closest camera then limits it.
    const double scale = std::min(width / rect.size.width, height / rect.size.height);
    // The padded area's centre is where the rectangle's midpoint goes.
    const QPointF shift(padding.left + width / 2 - size.width() / 2, padding.top + height / 2 - size.height() / 2);
    // In a view 400 wide with only a left padding of 100, the shift is 100 + 150 - 200 = 50, so
    // the centre goes 50 view points west of the midpoint.
    const MKMapPoint middle = rect.midpoint();
    const MKMapPoint center{middle.x - shift.x() / scale, middle.y - shift.y() / scale};

    // Starting from a default camera also turns the map north up, as the fit of an upright
    // rectangle assumes.
    MKMapCamera camera;
    camera.centerCoordinate = MKCoordinateForMapPoint(std::isfinite(scale) ? center : middle);
    camera.centerCoordinateDistance = MapViewport::distanceForScale(scale, camera.centerCoordinate.latitude,
                                                                    size.height());
    // setCamera() would drop the very fit that is being applied.
    moveCamera(camera);
}

void MKMapView::keepFit()
{
    if (!m_fit || bounds().isEmpty() || (m_fit->size == bounds().size() && m_fit->area == m_uncoveredArea))
        return;
    // Remembered before fitting, so the same size and area are not fitted twice.
    m_fit->size = bounds().size();
    m_fit->area = m_uncoveredArea;
    fit(m_fit->rect, paddingWithCoveredEdges(m_fit->padding));
}

// The padding measured from the uncovered area's edges. Where that leaves too little room to
// show anything, the panels are let overlap the track rather than shrinking it to a dot: first
// the padding inside the area shrinks, then the whole view is used.
MKEdgePadding MKMapView::paddingWithCoveredEdges(const MKEdgePadding &padding) const
{
    constexpr double smallestRoom = 80;
    constexpr double tightPadding = 10;
    const QSizeF size = bounds().size();
    // No uncovered area set means the whole view; otherwise the part outside the view is cut off.
    const QRectF area = m_uncoveredArea.isNull() ? QRectF(QPointF(), size) : m_uncoveredArea & QRectF(QPointF(), size);
    if (area.width() < smallestRoom || area.height() < smallestRoom)
        return padding;
    // An area 200 wide with 70 on both sides leaves 60, less than 80, so all four paddings become
    // 10.
    const bool roomy = area.width() - padding.left - padding.right >= smallestRoom
                       && area.height() - padding.top - padding.bottom >= smallestRoom;
    const MKEdgePadding inside = roomy ? padding : MKEdgePadding{tightPadding, tightPadding, tightPadding, tightPadding};
    // In a view 800 high whose area ends at 500, a bottom padding of 20 becomes 320.
    return MKEdgePadding{area.top() + inside.top, area.left() + inside.left,
                         size.height() - area.bottom() + inside.bottom, size.width() - area.right() + inside.right};
}
