#pragma once

#include "platform/location/CLLocation.h"

#include <QByteArray>
#include <QList>

// Writes fixes as NMEA 0183, one epoch per fix: RMC (position, speed, course, date), GGA (HDOP
// from the accuracy) and, when the accuracy is known, GST (latitude and longitude sigmas), each
// with its checksum and a CR LF line end. NmeaDecoder reads it back to the same fixes, within
// the precision of the fields.
class NmeaWriter
{
public:
    static QByteArray write(const QList<CLLocation> &fixes);
    static QByteArray epoch(const CLLocation &fix);
    // "$" body "*" checksum CR LF.
    static QByteArray sentence(const QByteArray &body);
};
