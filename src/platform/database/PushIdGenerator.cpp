/*
 * Builds fixed-length keys from a time part and a random part; the mutex guards the last time and
 * digits, which successive calls share.
 */
#include "PushIdGenerator.h"

#include <QRandomGenerator>

namespace {
const char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr int kBase = 64;
}

PushIdGenerator &PushIdGenerator::shared()
{
    static PushIdGenerator generator;
    return generator;
}

QString PushIdGenerator::next(qint64 millisecondsSinceEpoch)
{
    millisecondsSinceEpoch = std::max<qint64>(0, millisecondsSinceEpoch);
    QMutexLocker lock(&m_mutex);
    if (millisecondsSinceEpoch == m_lastTime) {
        incrementRandomDigits();
    } else {
        // The random part is what makes keys of different devices unguessable and distinct.
        for (int &digit : m_randomDigits)
            digit = int(QRandomGenerator::system()->bounded(kBase));
        m_lastTime = millisecondsSinceEpoch;
    }

    QString key(kTimeChars + kRandomChars, QLatin1Char(' '));
    qint64 time = millisecondsSinceEpoch;
    // Digits are written from the right, least significant first, and short times are padded with
    // "-", the zero digit: 65 gives "------00". Equal width is what makes text order follow time.
    for (int i = kTimeChars - 1; i >= 0; --i) {
        key[i] = QLatin1Char(kAlphabet[time % kBase]);
        time /= kBase;
    }
    for (int i = 0; i < kRandomChars; ++i)
        key[kTimeChars + i] = QLatin1Char(kAlphabet[m_randomDigits[i]]);
    return key;
}

void PushIdGenerator::incrementRandomDigits()
{
    // Adds one in base 64 with carry: final digits 5, 63 become 6, 0.
    for (int i = kRandomChars - 1; i >= 0; --i) {
        if (m_randomDigits[i] < kBase - 1) {
            ++m_randomDigits[i];
            return;
        }
        m_randomDigits[i] = 0;
    }
}
