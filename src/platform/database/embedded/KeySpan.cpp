/*
 * The constructor skips the bytes both end keys share and turns the next eight of each into a
 * number; fractionAt() places a key between the two in proportion.
 */
#include "KeySpan.h"

#include <algorithm>

KeySpan::KeySpan(QByteArrayView first, QByteArrayView last)
{
    const qsizetype shorter = std::min(first.size(), last.size());
    while (m_prefix < shorter && first[m_prefix] == last[m_prefix])
        ++m_prefix;
    m_first = numberAfterPrefix(first);
    m_last = numberAfterPrefix(last);
}

double KeySpan::fractionAt(QByteArrayView key) const
{
    // Equal or reversed end keys leave no span to divide by.
    if (m_last <= m_first)
        return 0;
    // Clamping first keeps the unsigned subtraction from wrapping for a key outside the range.
    // Between "a1" and "a5", "a3" gives 0.5.
    const quint64 number = std::clamp(numberAfterPrefix(key), m_first, m_last);
    return double(number - m_first) / double(m_last - m_first);
}

// The eight bytes after the common start, missing bytes as zero: a shorter key sorts first.
quint64 KeySpan::numberAfterPrefix(QByteArrayView key) const
{
    quint64 number = 0;
    for (qsizetype i = m_prefix; i < m_prefix + 8; ++i)
        number = (number << 8) | (i < key.size() ? quint8(key[i]) : 0u);
    return number;
}
