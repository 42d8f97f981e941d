#pragma once

#include "platform/location/CLLocationCoordinate2D.h"

#include <QDate>
#include <optional>

class NmeaSentence;

// What one RMC, GGA or GST sentence tells about its epoch, decoded from the sentence's fields.
struct NmeaRecord
{
    enum Kind : unsigned { Rmc = 1, Gga = 2, Gst = 4 };

    Kind kind = Rmc;
    // Milliseconds since midnight UTC; empty when the receiver left the time out or it does not read.
    std::optional<int> timeOfDay;

    // RMC: status A. Only then are the position and date set; the date is invalid when it does not read.
    bool hasFix = false;
    CLLocationCoordinate2D coordinate;
    QDate date;
    double speed = -1;  // metres per second; -1 also for a speed no civilian receiver reports
    double course = -1; // degrees

    // GGA: HDOP times the range error; GST: from the latitude and longitude sigmas. -1 when absent.
    double accuracy = -1;

    // The record of an RMC, GGA or GST sentence; nullopt when a field it needs cannot be read.
    static std::optional<NmeaRecord> decode(const NmeaSentence &sentence);
    // Whether decode() knows the sentence's type.
    static bool isDecoded(const NmeaSentence &sentence);
};
