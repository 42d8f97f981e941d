#pragma once

#include "MKEdgePadding.h"
#include "MKMapCamera.h"
#include "MKMapRect.h"
#include "MKOverlay.h"
#include "MKOverlayRenderer.h"
#include "MKUserLocation.h"
#include "MapViewport.h"
#include "platform/ui/UIView.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

class MKAnnotation;
class MKAnnotationView;
class MKMapViewDelegate;
class MKPolyline;

// The map view: what the map shows (map type, camera, overlays with their renderers, annotations
// with their views, the user's position) and how it follows the user. The Quick item MapItem
// draws it and turns drags and zooms into the renderer events below.
class MKMapView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(int mapType READ mapType WRITE setMapType NOTIFY changed)
    Q_PROPERTY(int userTrackingMode READ userTrackingMode WRITE setUserTrackingMode NOTIFY changed)
    Q_PROPERTY(bool showsUserLocation READ showsUserLocation WRITE setShowsUserLocation NOTIFY changed)
    Q_PROPERTY(bool showsCompass READ showsCompass WRITE setShowsCompass NOTIFY changed)
    Q_PROPERTY(QRectF uncoveredArea READ uncoveredArea WRITE setUncoveredArea NOTIFY changed)

public:
    enum MapType { Standard = 0, Satellite = 1 };
    enum UserTrackingMode { TrackingNone = 0, TrackingFollow = 1, TrackingFollowWithHeading = 2 };

    // Closest and farthest camera distances in metres: from the farthest a phone held upright
    // (a view 2.2 times as tall as wide) shows the whole world's width.
    static constexpr double kMinimumCameraDistance = 50.0;
    static constexpr double kMaximumCameraDistance = 1.7e8;
    // How close the camera comes when the map starts following the user from farther away.
    static constexpr double kFollowCameraDistance = 1000.0;

    explicit MKMapView(QObject *parent = nullptr);
    ~MKMapView() override;
    QString kind() const override { return QStringLiteral("map"); }

    // Not owned.
    MKMapViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MKMapViewDelegate *delegate);

    int mapType() const { return m_mapType; }
    // 0 standard, 1 satellite; other values are kept and drawn as standard.
    void setMapType(int mapType) { assign(m_mapType, mapType); }
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool shows) { assign(m_showsCompass, shows); }
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);

    // 0 none, 1 follow the user, 2 follow and turn the map to the user's course. Values outside
    // that range are ignored.
    int userTrackingMode() const { return m_userTrackingMode; }
    void setUserTrackingMode(int mode);

    // The user's position, fed by whoever owns the location manager. While tracking, the camera
    // moves to it (and turns to its course in mode 2).
    MKUserLocation *userLocation() { return &m_userLocation; }
    void setUserLocation(const CLLocation &location);

    // Takes ownership of `overlay` and asks the delegate for its renderer once.
    void addOverlay(MKOverlay *overlay);
    void removeOverlay(MKOverlay *overlay);
    // Adds `coordinate` to the end of `polyline` when it is one of this view's overlays, and
    // repaints: a growing line costs one point per fix, not a new line. False when it is not.
    bool extendPolyline(MKPolyline *polyline, CLLocationCoordinate2D coordinate);
    void removeOverlays(const QList<MKOverlay *> &overlays);
    QList<MKOverlay *> overlays() const;
    // The renderer the delegate gave for `overlay`, or null.
    MKOverlayRenderer *rendererForOverlay(const MKOverlay *overlay) const;
    // Every renderer, in the order of their overlays: the order they are drawn in.
    QList<const MKOverlayRenderer *> renderers() const;

    // Takes ownership of the annotations and asks the delegate for a view for each, once.
    void addAnnotation(MKAnnotation *annotation);
    void addAnnotations(const QList<MKAnnotation *> &annotations);
    // Deletes the annotation; its view waits for reuse under its identifier.
    void removeAnnotation(MKAnnotation *annotation);
    void removeAnnotations(const QList<MKAnnotation *> &annotations);
    // The annotations, with the user's position last while it is shown and known.
    QList<MKAnnotation *> annotations() const;
    MKAnnotationView *viewForAnnotation(const MKAnnotation *annotation) const;
    // A view whose annotation was removed, waiting for reuse under `identifier`; null when none.
    MKAnnotationView *dequeueReusableAnnotationViewWithIdentifier(const QString &identifier);

    MKMapCamera camera() const { return m_camera; }
    // The map moves at once; `animated` is accepted for the callers' sake (a fix a second
    // needs no glide, and each move costs exactly one repaint).
    void setCamera(const MKMapCamera &camera, bool animated = false);
    CLLocationCoordinate2D centerCoordinate() const { return m_camera.centerCoordinate; }
    void setCenterCoordinate(CLLocationCoordinate2D coordinate, bool animated = false);
    MKMapRect visibleMapRect() const { return viewport().visibleMapRect(); }
    // Shows `rect` as large as fits inside the uncovered area less `padding`, north up. Before the
    // view has a size, the request waits for it. The map keeps showing `rect` so as the view's
    // size or uncovered area changes, until the camera is moved otherwise (by hand or in code).
    void setVisibleMapRect(const MKMapRect &rect, const MKEdgePadding &padding, bool animated);
    // The part of the view that the screen's panels leave in sight, in view points, as the scene
    // that lays them over the map sets it; a null rectangle (the default) for the whole view.
    QRectF uncoveredArea() const { return m_uncoveredArea; }
    void setUncoveredArea(const QRectF &area) { assign(m_uncoveredArea, area); }
    MapViewport viewport() const { return MapViewport(m_camera, bounds().size()); }

    // Renderer events. A drag by (dx, dy) view points moves the map with the finger and ends
    // following; a zoom by `factor` keeps the map point under (x, y) in place, or the centre
    // while following.
    Q_INVOKABLE void rendererDidPan(double dx, double dy);
    Q_INVOKABLE void rendererDidZoom(double factor, double x, double y);

signals:
    void cameraChanged();
    void overlaysChanged();
    void annotationsChanged();

private:
    struct OverlayEntry
    {
        std::unique_ptr<MKOverlay> overlay;
        std::unique_ptr<MKOverlayRenderer> renderer;
        bool asked = false;
    };

    void askForRenderer(qsizetype index);
    void askForView(MKAnnotation *annotation);
    void adoptView(MKAnnotation *annotation, MKAnnotationView *view);
    void retireView(MKAnnotationView *view);
    bool isUserLocationShown() const;
    void followUser();
    void moveCenterKeepingScale(MKMapPoint center, double scale);
    struct KeptFit
    {
        MKMapRect rect;
        MKEdgePadding padding;
        // What the last fit was made for; nothing yet before the view has a size.
        QSizeF size;
        QRectF area;
    };

    void moveCamera(const MKMapCamera &camera);
    void fit(const MKMapRect &rect, const MKEdgePadding &padding);
    MKEdgePadding paddingWithCoveredEdges(const MKEdgePadding &padding) const;
    void keepFit();

    MKMapViewDelegate *m_delegate = nullptr;
    int m_mapType = Standard;
    bool m_showsCompass = true;
    bool m_showsUserLocation = false;
    int m_userTrackingMode = TrackingNone;
    bool m_zoomToFollow = false;
    MKUserLocation m_userLocation;
    MKMapCamera m_camera;
    std::vector<OverlayEntry> m_overlays;
    std::vector<std::unique_ptr<MKAnnotation>> m_annotations;
    // A view for every annotation the delegate was asked about (null when it gave none).
    QHash<const MKAnnotation *, MKAnnotationView *> m_views;
    QHash<QString, QList<MKAnnotationView *>> m_reusableViews;
    std::optional<KeptFit> m_fit;
    QRectF m_uncoveredArea;
};
