#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// One stored point of a recorded route, as the route list and the route detail read it back.
struct PointRecord
{
    CLLocationCoordinate2D position;
    QString speedFigure; // the readout's figure as shown; "0" when it shows nothing
    QDateTime writtenAt;
    qint64 order = 0;    // 1 for the first point of a recording run
    QString unitCaption; // "km/h" when the caption shows nothing

    // Recorded points lie at least this far from the one recorded before them: the recorder and
    // the GPX import drop nearer fixes, so standing still writes nothing.
    static constexpr double MinimumStepMetres = 15;

    // The five members "XY", "Speed", "Time", "Order" and "UnitLabel".
    QVariantMap toValue() const;

    // "dd.MM.yyyy HH:mm" in the device's time zone.
    static QString timeText(const QDateTime &moment);
};
