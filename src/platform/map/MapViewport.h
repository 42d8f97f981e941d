#pragma once

#include "MKMapCamera.h"
#include "MKMapRect.h"

#include <QPointF>
#include <QSizeF>
#include <QTransform>

// What a camera shows in a view of a given size: the scale from map points to view points and
// the projection both ways. The view is rotated about its centre so that the camera's heading
// points up.
class MapViewport
{
public:
    // The vertical angle the camera sees; with the distance it sets how much ground fits.
    static constexpr double kVerticalFieldOfViewDegrees = 30.0;

    MapViewport(const MKMapCamera &camera, QSizeF size);

    const MKMapCamera &camera() const { return m_camera; }
    QSizeF size() const { return m_size; }
    MKMapPoint center() const { return m_center; }
    // View points per map point.
    double scale() const { return m_scale; }

    QPointF pointForMapPoint(MKMapPoint mapPoint) const;
    MKMapPoint mapPointForPoint(QPointF point) const;
    // The same projection before the heading's rotation: what a painter draws under rotation().
    QPointF unrotatedPointForMapPoint(MKMapPoint mapPoint) const;
    // Turns unrotated view points about the view's centre so the heading points up.
    QTransform rotation() const;
    // The smallest map rectangle that holds everything the view shows.
    MKMapRect visibleMapRect() const { return m_visibleMapRect; }

    // The camera distance that gives `scale` in a view `viewHeight` points tall at `latitude`,
    // and back.
    static double distanceForScale(double scale, double latitude, double viewHeight);
    static double scaleForDistance(double distance, double latitude, double viewHeight);

private:
    QPointF rotated(QPointF offset) const;
    QPointF unrotated(QPointF offset) const;
    MKMapRect boundsOfCorners() const;

    MKMapCamera m_camera;
    QSizeF m_size;
    MKMapPoint m_center;
    double m_scale;
    double m_cos;
    double m_sin;
    MKMapRect m_visibleMapRect;
};
