#pragma once

#include "platform/location/nmea/NmeaDecoder.h"
#include "platform/location/sources/FixSource.h"

// A live receiver's NMEA stream: bytes come in as the transport delivers them and each epoch's
// fix is emitted as soon as the epoch is complete.
class NmeaStreamSource : public FixSource
{
    Q_OBJECT

public:
    explicit NmeaStreamSource(QString description);

    FixReadCounts counts() const override { return m_decoder.counts(); }

protected:
    void consume(QByteArrayView bytes) { m_decoder.feed(bytes); }
    // The transport closed or failed: decodes what is left and ends the source.
    void endOfStream(FixSourceEnd::Kind kind, const QString &reason);

private:
    NmeaDecoder m_decoder;
};
