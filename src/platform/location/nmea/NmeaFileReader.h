#pragma once

#include "platform/location/fixes/FixReader.h"
#include "platform/location/nmea/NmeaDecoder.h"

#include <QIODevice>
#include <QQueue>
#include <memory>

// The fixes of an NMEA recording, decoded a block at a time as they are asked for, so only one
// block and the fixes decoded from it are held at once.
class NmeaFileReader : public FixReader
{
public:
    // `device` is open for reading.
    explicit NmeaFileReader(std::unique_ptr<QIODevice> device);

    std::optional<CLLocation> next() override;
    const FixReadCounts &counts() const override { return m_decoder.counts(); }
    QString error() const override { return m_error; }

private:
    void readBlock();

    std::unique_ptr<QIODevice> m_device;
    QQueue<CLLocation> m_decoded;
    NmeaDecoder m_decoder;
    bool m_ended = false;
    QString m_error;
};
