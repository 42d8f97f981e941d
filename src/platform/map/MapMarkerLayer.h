#pragma once

#include "AnnotationPainter.h"

#include <QPointer>
#include <QQuickPaintedItem>

class MKMapView;

// What is drawn over the map's lines: the annotation images, the compass and the tiles' credit.
// Kept apart from the ground so that a moving user position repaints only this.
class MapMarkerLayer : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit MapMarkerLayer(QQuickItem *parent = nullptr);

    void setMapView(MKMapView *mapView);
    void paint(QPainter *painter) override;

private:
    QString credit() const;

private:
    QPointer<MKMapView> m_mapView;
    AnnotationPainter m_annotations;
};
