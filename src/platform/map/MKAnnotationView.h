#pragma once

#include "platform/ui/UIView.h"

#include <QPointF>

class MKAnnotation;

// Draws one annotation with an image asset, centred on the annotation's coordinate and moved by
// `centerOffset` view points. Views carry a reuse identifier so that the map can hand a view
// whose annotation was removed to the next annotation that needs one.
class MKAnnotationView : public UIView
{
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName NOTIFY changed)
    Q_PROPERTY(bool canShowCallout READ canShowCallout WRITE setCanShowCallout NOTIFY changed)

public:
    MKAnnotationView(MKAnnotation *annotation, QString reuseIdentifier, QObject *parent = nullptr)
        : UIView(parent), m_annotation(annotation), m_reuseIdentifier(std::move(reuseIdentifier)) {}
    QString kind() const override { return QStringLiteral("annotation"); }

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Not owned: the map view owns its annotations.
    MKAnnotation *annotation() const { return m_annotation; }
    void setAnnotation(MKAnnotation *annotation)
    {
        if (m_annotation == annotation)
            return;
        m_annotation = annotation;
        emit changed();
    }
    QString imageName() const { return m_imageName; }
    void setImage(const QString &imageName) { assign(m_imageName, imageName); }
    // Kept for screens that set it; this map draws no callouts.
    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool canShow) { assign(m_canShowCallout, canShow); }
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(QPointF offset) { assign(m_centerOffset, offset); }

private:
    MKAnnotation *m_annotation;
    QString m_reuseIdentifier;
    QString m_imageName;
    bool m_canShowCallout = false;
    QPointF m_centerOffset;
};
