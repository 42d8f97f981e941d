#pragma once

#include "platform/location/CLLocation.h"
#include "platform/location/fixes/FixReadCounts.h"
#include "platform/location/fixes/RecordedFixes.h"
#include "platform/location/fixes/RepeatedFixFilter.h"
#include "platform/location/nmea/NmeaRecord.h"

#include <QByteArray>
#include <functional>
#include <optional>

// Turns NMEA 0183 text, fed in chunks of any size, into one fix per epoch: all RMC, GGA and GST
// sentences that share one UTC time. Position, speed, course and date come from RMC (status A
// only); the accuracy from GST when the epoch has one, otherwise from GGA's HDOP. Other
// sentences are ignored; bad checksums and corrupt lines are skipped and counted.
//
// Every epoch is a reading, also one whose time is not after the one before (a receiver's clock
// stepping back, logs joined from several captures); only a repeat of the fix delivered just
// before is dropped. In a recording, fixes without a usable date and time (missing, unreadable,
// before GPS time began, more than a day after the machine's clock) are skipped as untimed; from
// a live receiver they are the present and take the machine's clock (ReadingLimits::liveFixTime).
// Lines longer than 4 096 bytes are corrupt.
//
// An epoch is delivered when a sentence of another time arrives, or as soon as it holds its RMC
// and every other kind of sentence the previous epoch held, so a live receiver's fix is not held
// back a cycle.
class NmeaDecoder
{
public:
    using FixHandler = std::function<void(const CLLocation &)>;
    // Where the text comes from: a recording, or a receiver reporting now.
    enum class Timing { Recorded, Live };

    explicit NmeaDecoder(FixHandler onFix, Timing timing = Timing::Recorded);

    void feed(QByteArrayView bytes);
    // End of input: decodes a last line without a line end and delivers the open epoch.
    void finish();

    const FixReadCounts &counts() const { return m_counts; }

    // All fixes of a whole recording.
    static RecordedFixes decode(QByteArrayView text);

private:
    struct Epoch
    {
        int timeOfDay = 0;
        unsigned kinds = 0;
        std::optional<NmeaRecord> rmc;
        double hdopAccuracy = -1;
        double sigmaAccuracy = -1;
    };

    void takeLine(QByteArrayView line);
    void takeSentenceWithoutTime(const NmeaRecord &record);
    void takeRecord(const NmeaRecord &record);
    void closeEpoch();
    void deliverUntimed(const NmeaRecord &rmc, double accuracy);
    void deliver(const CLLocation &fix);

    FixHandler m_onFix;
    Timing m_timing;
    QByteArray m_partialLine;
    bool m_skippingLongLine = false;
    Epoch m_epoch;
    std::optional<int> m_deliveredTime;
    unsigned m_expectedKinds = 0;
    RepeatedFixFilter m_repeats;
    FixReadCounts m_counts;
};
