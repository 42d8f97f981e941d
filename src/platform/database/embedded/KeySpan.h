#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Where a key lies between the first and the last key of a sorted range, as a fraction from 0 to
// 1: the bytes after the two keys' common start read as one big-endian number. Rows come in key
// order, so the fraction only grows as a read goes on, and two index lookups give it where
// counting the rows would read the whole range once more. Keys made from a time (generated
// child keys) give the share of the time span; evenly spread keys the share of the keys.
class KeySpan
{
public:
    KeySpan(QByteArrayView first, QByteArrayView last);

    double fractionAt(QByteArrayView key) const;

private:
    quint64 numberAfterPrefix(QByteArrayView key) const;

    qsizetype m_prefix = 0;
    quint64 m_first = 0;
    quint64 m_last = 0;
};
