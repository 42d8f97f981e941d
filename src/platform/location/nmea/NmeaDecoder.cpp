#include "NmeaDecoder.h"

#include "NmeaSentence.h"
#include "platform/location/fixes/ReadingLimits.h"

#include <algorithm>

namespace {
// Sentences are at most 82 bytes by the standard; some receivers write longer ones. Anything
// far longer is line noise, skipped without buffering it.
constexpr qsizetype kMaxLineLength = 4096;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}
}

NmeaDecoder::NmeaDecoder(FixHandler onFix, Timing timing) : m_onFix(std::move(onFix)), m_timing(timing) {}

RecordedFixes NmeaDecoder::decode(QByteArrayView text)
{
    RecordedFixes recorded;
    NmeaDecoder decoder([&recorded](const CLLocation &fix) { recorded.fixes.append(fix); });
    decoder.feed(text);
    decoder.finish();
    recorded.counts = decoder.counts();
    return recorded;
}

void NmeaDecoder::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const auto end = std::find_if(bytes.begin(), bytes.end(), isLineEnd);
        const qsizetype length = end - bytes.begin();
        const QByteArrayView piece = bytes.first(length);
        const bool lineEnds = end != bytes.end();
        if (m_partialLine.size() + length > kMaxLineLength) {
            if (!m_skippingLongLine)
                ++m_counts.corruptLines;
            m_skippingLongLine = true;
            m_partialLine.clear();
        } else if (lineEnds && m_partialLine.isEmpty() && !m_skippingLongLine) {
            takeLine(piece); // the usual case: a whole line within the chunk, no copy
        } else if (!m_skippingLongLine) {
            m_partialLine += piece;
            if (lineEnds)
                takeLine(m_partialLine);
        }
        if (!lineEnds)
            return;
        m_partialLine.resize(0); // keeps the buffer for the next line
        m_skippingLongLine = false;
        bytes = bytes.sliced(length + 1);
    }
}

void NmeaDecoder::finish()
{
    if (!m_skippingLongLine)
        takeLine(m_partialLine);
    m_partialLine.clear();
    m_skippingLongLine = false;
    if (m_epoch.kinds != 0)
        closeEpoch();
}

void NmeaDecoder::takeLine(QByteArrayView line)
{
    const NmeaSentence::Parsed parsed = NmeaSentence::parse(line);
    switch (parsed.framing) {
    case NmeaSentence::Framing::Blank:
        return;
    case NmeaSentence::Framing::BadChecksum:
        ++m_counts.badChecksums;
        return;
    case NmeaSentence::Framing::Corrupt:
        ++m_counts.corruptLines;
        return;
    case NmeaSentence::Framing::Valid:
        break;
    }
    if (!NmeaRecord::isDecoded(parsed.sentence))
        return;
    const std::optional<NmeaRecord> record = NmeaRecord::decode(parsed.sentence);
    if (!record)
        ++m_counts.corruptLines;
    else if (!record->timeOfDay)
        takeSentenceWithoutTime(*record);
    else
        takeRecord(*record);
}

// Receivers without a fix often leave the time out. Such sentences belong to no epoch.
void NmeaDecoder::takeSentenceWithoutTime(const NmeaRecord &record)
{
    if (record.kind != NmeaRecord::Rmc)
        return;
    if (record.hasFix)
        deliverUntimed(record, -1);
    else
        ++m_counts.withoutFix;
}

void NmeaDecoder::takeRecord(const NmeaRecord &record)
{
    const int time = *record.timeOfDay;
    if (m_epoch.kinds == 0 && m_deliveredTime == time && record.kind != NmeaRecord::Rmc) {
        // A late sentence of the epoch delivered last: wait for its kind from now on.
        m_expectedKinds |= record.kind;
        return;
    }
    if (m_epoch.kinds != 0 && m_epoch.timeOfDay != time) {
        m_expectedKinds = m_epoch.kinds;
        closeEpoch();
    }
    m_epoch.timeOfDay = time;
    m_epoch.kinds |= record.kind;
    if (record.kind == NmeaRecord::Rmc)
        m_epoch.rmc = record;
    else if (record.kind == NmeaRecord::Gga)
        m_epoch.hdopAccuracy = record.accuracy;
    else
        m_epoch.sigmaAccuracy = record.accuracy;
    // Only an epoch with its RMC is complete: an epoch whose RMC was lost must not teach that
    // epochs end without one.
    const unsigned needed = m_expectedKinds | NmeaRecord::Rmc;
    if (m_expectedKinds != 0 && (m_epoch.kinds & needed) == needed)
        closeEpoch();
}

void NmeaDecoder::closeEpoch()
{
    const Epoch epoch = std::exchange(m_epoch, Epoch());
    m_deliveredTime = epoch.timeOfDay;
    if (!epoch.rmc)
        return;
    if (!epoch.rmc->hasFix) {
        ++m_counts.withoutFix;
        return;
    }
    const NmeaRecord &rmc = *epoch.rmc;
    const double accuracy = epoch.sigmaAccuracy >= 0 ? epoch.sigmaAccuracy : epoch.hdopAccuracy;
    const QDateTime time(rmc.date, QTime::fromMSecsSinceStartOfDay(epoch.timeOfDay), Qt::UTC);
    if (!ReadingLimits::isFixTime(time)) {
        deliverUntimed(rmc, accuracy);
        return;
    }
    deliver(CLLocation(rmc.coordinate, accuracy, rmc.course, rmc.speed, time));
}

// A position that cannot be placed in time by its own date: a recording skips it, a live
// receiver's is now.
void NmeaDecoder::deliverUntimed(const NmeaRecord &rmc, double accuracy)
{
    if (m_timing == Timing::Recorded) {
        ++m_counts.untimed;
        return;
    }
    ++m_counts.clockTimed;
    deliver(CLLocation(rmc.coordinate, accuracy, rmc.course, rmc.speed, QDateTime::currentDateTimeUtc()));
}

void NmeaDecoder::deliver(const CLLocation &fix)
{
    if (!m_repeats.accept(fix)) {
        ++m_counts.repeated;
        return;
    }
    ++m_counts.fixes;
    m_onFix(fix);
}
