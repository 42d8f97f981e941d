/*
 * Pulls blocks from the device on demand: next() feeds the decoder until its handler has queued a
 * fix or the input has ended, then hands out the queue in order.
 */
#include "NmeaFileReader.h"

namespace {
constexpr qint64 kBlockSize = 64 * 1024;
}

NmeaFileReader::NmeaFileReader(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device)), m_decoder([this](const CLLocation &fix) { m_decoded.enqueue(fix); })
{
}

std::optional<CLLocation> NmeaFileReader::next()
{
    while (m_decoded.isEmpty() && !m_ended)
        readBlock();
    if (m_decoded.isEmpty())
        return std::nullopt;
    return m_decoded.dequeue();
}

void NmeaFileReader::readBlock()
{
    char block[kBlockSize];
    const qint64 count = m_device->read(block, sizeof block);
    if (count > 0) {
        m_decoder.feed(QByteArrayView(block, count));
        return;
    }
    if (count < 0)
        m_error = m_device->errorString();
    // Also run after a read error, so the epoch still open is delivered.
    m_decoder.finish();
    m_ended = true;
}
