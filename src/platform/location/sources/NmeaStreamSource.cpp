/*
 * Passes the decoder's fixes on as the source's own.
 */
#include "NmeaStreamSource.h"

NmeaStreamSource::NmeaStreamSource(QString description)
    : FixSource(std::move(description)), m_decoder([this](const CLLocation &fix) { emit fixAvailable(fix); }, NmeaDecoder::Timing::Live)
{
}

void NmeaStreamSource::endOfStream(FixSourceEnd::Kind kind, const QString &reason)
{
    // Flushed first, so a last fix precedes finished().
    m_decoder.finish();
    finish(kind, reason);
}
