/*
 * Turns a recorded point into the map of named values that is stored for it, filling in defaults
 * where the readout was blank.
 */
#include "PointRecord.h"

#include "CoordinateText.h"

QVariantMap PointRecord::toValue() const
{
    return {
        {QStringLiteral("XY"), CoordinateText::position(position.latitude, position.longitude)},
        {QStringLiteral("Speed"), speedFigure.isEmpty() ? QStringLiteral("0") : speedFigure},
        {QStringLiteral("Time"), timeText(writtenAt)},
        {QStringLiteral("Order"), order},
        {QStringLiteral("UnitLabel"), unitCaption.isEmpty() ? QStringLiteral("km/h") : unitCaption},
    };
}

QString PointRecord::timeText(const QDateTime &moment)
{
    // Seconds are dropped: 18:05:42 on 7 June 2024 becomes "07.06.2024 18:05".
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
