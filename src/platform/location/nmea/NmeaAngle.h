#pragma once

#include <QByteArrayView>
#include <optional>

// An NMEA latitude or longitude field read exactly.
namespace NmeaAngle {

// "ddmm.mmmm" (latitude) or "dddmm.mmmm" (longitude), without its hemisphere, as degrees: the
// double nearest to the value the field writes. The digits before the last two of the whole
// part are degrees, the rest minutes. Nullopt when the field is not a plain unsigned decimal,
// its minutes reach 60, it lies beyond `limitDegrees` or it has more than 30 decimals after its
// trailing zeros (receivers write at most a handful; a field like that is line noise).
std::optional<double> degrees(QByteArrayView field, int limitDegrees);

}
