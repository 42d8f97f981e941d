/*
 * Turns a camera and a view size into a fixed projection: subtract the camera's centre, scale,
 * turn by the heading, then move to the view's middle. The way back undoes these steps in reverse.
 * The constructor works everything out once, so a changed camera or size needs a new viewport.
 */
#include "MapViewport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Ground height seen per metre of camera distance.
double visibleHeightPerMeterOfDistance()
{
    // For 30 degrees this is 2 * tan(15°), about 0.536: from 1000 m away, about 536 m fit between
    // top and bottom.
    return 2 * std::tan(MapViewport::kVerticalFieldOfViewDegrees / 2 * std::numbers::pi / 180.0);
}
}

// The bounds must be initialised last, as they project the corners with the centre, scale, cosine
// and sine. Members are initialised in the order the class declares them, so that order matters
// too.
MapViewport::MapViewport(const MKMapCamera &camera, QSizeF size)
    : m_camera(camera),
      m_size(size),
      m_center(MKMapPointForCoordinate(camera.centerCoordinate)),
      m_scale(scaleForDistance(camera.centerCoordinateDistance, camera.centerCoordinate.latitude, size.height())),
      m_cos(std::cos(camera.heading * std::numbers::pi / 180.0)),
      m_sin(std::sin(camera.heading * std::numbers::pi / 180.0)),
      m_visibleMapRect(boundsOfCorners())
{
}

QPointF MapViewport::pointForMapPoint(MKMapPoint mapPoint) const
{
    const QPointF offset((mapPoint.x - m_center.x) * m_scale, (mapPoint.y - m_center.y) * m_scale);
    return rotated(offset) + QPointF(m_size.width() / 2, m_size.height() / 2);
}

MKMapPoint MapViewport::mapPointForPoint(QPointF point) const
{
    const QPointF offset = unrotated(point - QPointF(m_size.width() / 2, m_size.height() / 2));
    return {m_center.x + offset.x() / m_scale, m_center.y + offset.y() / m_scale};
}

QPointF MapViewport::unrotatedPointForMapPoint(MKMapPoint mapPoint) const
{
    return {(mapPoint.x - m_center.x) * m_scale + m_size.width() / 2,
            (mapPoint.y - m_center.y) * m_scale + m_size.height() / 2};
}

// Qt applies these factors from left to right. The matrix in the middle is the same turn as
// rotated(), so a point from unrotatedPointForMapPoint() ends up where pointForMapPoint() puts it.
QTransform MapViewport::rotation() const
{
    const QPointF middle(m_size.width() / 2, m_size.height() / 2);
    return QTransform::fromTranslate(-middle.x(), -middle.y())
        * QTransform(m_cos, -m_sin, m_sin, m_cos, 0, 0)
        * QTransform::fromTranslate(middle.x(), middle.y());
}

// In a turned view any corner may be the outermost, so all four are projected. At 45 degrees a
// square view 100 points wide gets bounds worth about 141.
MKMapRect MapViewport::boundsOfCorners() const
{
    const QPointF corners[] = {{0, 0}, {m_size.width(), 0}, {0, m_size.height()}, {m_size.width(), m_size.height()}};
    MKMapRect rect = MKMapRectNull;
    for (QPointF corner : corners)
        rect = MKMapRectUnion(rect, MKMapRect{mapPointForPoint(corner), {0, 0}});
    return rect;
}

double MapViewport::distanceForScale(double scale, double latitude, double viewHeight)
{
    const double metersPerViewPoint = 1.0 / (scale * MKMapPointsPerMeterAtLatitude(latitude));
    return metersPerViewPoint * viewHeight / visibleHeightPerMeterOfDistance();
}

double MapViewport::scaleForDistance(double distance, double latitude, double viewHeight)
{
    // The lower limits keep a zero distance from making the scale infinite, and a view without
    // height from making it zero.
    const double visibleMeters = std::max(distance, 1.0) * visibleHeightPerMeterOfDistance();
    const double metersPerViewPoint = visibleMeters / std::max(viewHeight, 1.0);
    return 1.0 / (metersPerViewPoint * MKMapPointsPerMeterAtLatitude(latitude));
}

// Heading h turns the map by -h: what lies in the heading's direction ends up at the top.
QPointF MapViewport::rotated(QPointF offset) const
{
    // At heading 90 an offset to the east, (1, 0), becomes (0, -1), which is up.
    return {offset.x() * m_cos + offset.y() * m_sin, -offset.x() * m_sin + offset.y() * m_cos};
}

QPointF MapViewport::unrotated(QPointF offset) const
{
    return {offset.x() * m_cos - offset.y() * m_sin, offset.x() * m_sin + offset.y() * m_cos};
}
