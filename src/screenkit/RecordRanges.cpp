/*
 * Splits a sorted map by calculating keys instead of counting entries. The first and last key are
 * read as numbers past their common prefix, evenly spaced numbers between them are turned back
 * into keys, and a tree lookup finds the record at or after each. Neighbouring bounds share an
 * iterator, so the ranges join without gap or overlap.
 */
#include "RecordRanges.h"

#include <algorithm>

namespace {

// The code units read as one number past the shared prefix: three 16-bit units fit in 64 bits
// with room for the interpolation below.
constexpr qsizetype kDigits = 3;

quint64 digitsAt(const QString &key, qsizetype from)
{
    quint64 number = 0;
    // A key that ends early is padded with zeros, which keeps the numbers in the same order as the
    // keys.
    for (qsizetype i = from; i < from + kDigits; ++i)
        number = (number << 16) | (i < key.size() ? key[i].unicode() : 0u);
    return number;
}

QString keyOf(const QString &prefix, quint64 number)
{
    QString key = prefix;
    for (qsizetype i = kDigits - 1; i >= 0; --i)
        key.append(QChar(char16_t((number >> (16 * i)) & 0xffff)));
    return key;
}

}

namespace RecordRanges {

QList<QVariantMap::const_iterator> bounds(const QVariantMap &records, qsizetype count)
{
    QList<QVariantMap::const_iterator> cuts = {records.cbegin()};
    if (records.size() > 1 && count > 1) {
        const QString &first = records.firstKey();
        const QString &last = records.lastKey();
        const qsizetype shared = std::mismatch(first.cbegin(), first.cend(), last.cbegin(), last.cend()).first - first.cbegin();
        const QString prefix = first.left(shared);
        const quint64 low = digitsAt(first, shared);
        const quint64 high = digitsAt(last, shared);
        for (qsizetype i = 1; i < count; ++i) {
            // With keys from "a" to "e" and a count of 4, the cuts fall at "b", "c" and "d", each
            // padded with two zero units. The difference stays below 2^48, so the product fits in
            // 64 bits for counts up to 65536.
            const auto cut = records.lowerBound(keyOf(prefix, low + (high - low) * quint64(i) / quint64(count)));
            // Two cuts with no record between them land on the same iterator; keeping both would
            // give an empty range.
            if (cut != cuts.last())
                cuts.append(cut);
        }
    }
    if (cuts.last() != records.cend())
        cuts.append(records.cend());
    return cuts;
}

}
