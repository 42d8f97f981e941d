#pragma once

#include "DrawLine.h"
#include "platform/location/CLLocationCoordinate2D.h"

#include <QString>
#include <QVariant>
#include <optional>

// Reading the point records the recorder stores ({"Order", "Speed", "Time", "XY", "UnitLabel"})
// back: the one reading that the recording's summary upkeep and the route archive share, so
// that both come to the same figures.
namespace PointRecordReader {

// The fields of a record that make its point, each null when the record has none of that name.
struct Fields
{
    const QVariant *order = nullptr;
    const QVariant *speed = nullptr;
    const QVariant *time = nullptr;
    const QVariant *xy = nullptr;
};

// The point a record holds. A record without a numeric "Order" or without text "Time" and "XY"
// gives none: it has no place in the sequence and no moment or position to show. A "Speed"
// that is not a plain base-10 whole number in text reads as 0.
std::optional<DrawLine> point(const QVariant &record);
// The same from the record's fields, found by whoever took the record apart.
std::optional<DrawLine> point(const Fields &fields);

// The position an XY text holds: split at commas with empty pieces dropped, the first piece
// is the longitude and the second the latitude; later pieces are ignored. None when fewer
// than two pieces remain, either does not read as a number, or they are no place on the globe
// (a longitude outside [-180, 180] or a latitude outside [-90, 90], or not finite).
std::optional<CLLocationCoordinate2D> position(const QString &xy);

// The unit of a route recorded with `unitLabel` as its first record's "UnitLabel": "km/h" when
// it is exactly "km/h", "mph" for any other text, "km/h" when it is no text.
QString unit(const QVariant &unitLabel);

// The unit a route's subtree was recorded in, from its first record (in key order).
QString unitOfRoute(const QVariant &route);

}
