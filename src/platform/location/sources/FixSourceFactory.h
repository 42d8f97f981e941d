#pragma once

#include "platform/location/sources/FixSource.h"

#include <QString>
#include <memory>

// Makes the fix source a command line names:
//   auto                    gpsd on localhost when it answers, else the system's source when it
//                           gives a fix in time, else the demo drive (AutoSource)
//   demo                    the drive that ships with the app
//   system                  the system's position source
//   nmea:FILE               an NMEA recording, replayed with its own timing
//   nmea:/dev/ttyXXX        a receiver's device (anything that is not a regular file)
//   nmea:tcp://HOST:PORT    a plain NMEA stream over TCP (a receiver's network bridge)
//   gpsd[:HOST[:PORT]]      gpsd's position reports (localhost:2947 unless named)
//   gpx:FILE                a GPX track, replayed with its own timing
// Recordings are read as they are replayed; one without any fix that cannot be read (a GPX file
// that is not XML or has no timed track points) is reported here. `speedup` (replays only) plays
// that many times faster than recorded; 0 as fast as the listeners take the fixes.
class FixSourceFactory
{
public:
    struct Result
    {
        std::unique_ptr<FixSource> source; // null on error
        QString error;                     // one line, naming the problem
    };

    static Result make(const QString &name, double speedup = 1);
};
