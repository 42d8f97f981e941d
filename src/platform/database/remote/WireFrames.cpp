/*
 * Cuts outgoing text into frames and joins incoming ones. The joining side remembers how many
 * pieces are still due, so frames must be fed to it in the order they arrive.
 */
#include "WireFrames.h"

namespace WireFrames {

QStringList split(const QString &message)
{
    if (message.size() <= kMaxFrameLength)
        return {message};
    QStringList pieces;
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = std::min(start + kMaxFrameLength, message.size());
        if (end < message.size() && message.at(end - 1).isHighSurrogate())
            --end; // keep the surrogate pair together in the next piece
        pieces << message.mid(start, end - start);
        start = end;
    }
    // The count goes first but is known only after cutting: 40000 units without surrogates become
    // "3", then pieces of 16384, 16384 and 7232.
    pieces.prepend(QString::number(pieces.size()));
    return pieces;
}

std::optional<QString> Assembler::take(const QString &frame)
{
    // While pieces are due, a frame is text even if it reads as a number.
    if (m_expected > 0) {
        m_pieces += frame;
        if (--m_expected > 0)
            return std::nullopt;
        return std::exchange(m_pieces, QString());
    }
    if (frame.size() <= 6) {
        bool isCount = false;
        const int count = frame.toInt(&isCount);
        if (isCount) {
            m_expected = std::max(0, count); // "0" is a keepalive: nothing follows
            return std::nullopt;
        }
    }
    return frame;
}

}
