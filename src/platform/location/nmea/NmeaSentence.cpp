/*
 * Checks the framing and checksum of one line and cuts its body into comma-separated parts.
 * parse() copies the body and records where its commas lie; type() and field() then go through
 * part(), which slices views out of that copy. Such a view must not outlive the sentence it came
 * from.
 */
#include "NmeaSentence.h"

namespace {
constexpr int kChecksumDigits = 2;

bool isPrintableAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        // Bytes from 0x80 up fail either way: negative where char is signed, above 0x7e where it
        // is not.
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int parseChecksum(QByteArrayView digits)
{
    if (digits.size() != kChecksumDigits)
        return -1;
    const int high = hexValue(digits[0]);
    const int low = hexValue(digits[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}
}

quint8 NmeaSentence::checksum(QByteArrayView body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= static_cast<quint8>(c);
    return sum;
}

NmeaSentence::Parsed NmeaSentence::parse(QByteArrayView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#'))
        return {Framing::Blank, {}};
    const qsizetype star = line.lastIndexOf('*');
    if (!line.startsWith('$') || star < 0)
        return {Framing::Corrupt, {}};
    // The line starts with "$", so `star` is at least 1 and the length cannot be negative; "$*00"
    // gives an empty body.
    const QByteArrayView body = line.sliced(1, star - 1);
    const int expected = parseChecksum(line.sliced(star + 1));
    if (expected < 0 || !isPrintableAscii(body))
        return {Framing::Corrupt, {}};
    if (checksum(body) != expected)
        return {Framing::BadChecksum, {}};
    NmeaSentence sentence;
    sentence.m_body = body.toByteArray();
    for (qsizetype at = 0; at < body.size(); ++at) {
        if (body[at] == ',')
            sentence.m_commas.append(at);
    }
    return {Framing::Valid, sentence};
}

// The address is part 0, the first data field part 1.
QByteArrayView NmeaSentence::part(qsizetype index) const
{
    if (index > m_commas.size())
        return {};
    // In "GPRMC,,A" the commas are at 5 and 6: part 1 runs from 6 to 6 and is empty, part 2 from 7
    // to the end, "A".
    const qsizetype begin = index == 0 ? 0 : m_commas[index - 1] + 1;
    const qsizetype end = index < m_commas.size() ? m_commas[index] : m_body.size();
    return QByteArrayView(m_body).sliced(begin, end - begin);
}

QByteArrayView NmeaSentence::type() const
{
    // Standard addresses are a two-letter talker and a three-letter type; proprietary ones
    // start with "P" and have a maker's layout.
    const QByteArrayView address = part(0);
    if (address.size() != 5 || address.startsWith('P'))
        return {};
    return address.sliced(2);
}

QByteArrayView NmeaSentence::field(int index) const
{
    return part(index + 1);
}
