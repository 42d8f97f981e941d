#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The protocol's framing over websocket text messages: a message longer than kMaxFrameLength
// UTF-16 units goes as a count ("3") followed by that many pieces; a short message goes alone
// (a count of "1" before it is allowed too). A lone "0" is a keepalive, not a count.
namespace WireFrames {

constexpr qsizetype kMaxFrameLength = 16384;

// The text messages that carry `message`. Pieces end on code point boundaries, so each one is
// valid text on its own.
QStringList split(const QString &message);

// Joins incoming text messages back into protocol messages.
class Assembler
{
public:
    // The complete message once `frame` finishes one; nullopt while pieces are missing, for a
    // count and for a keepalive.
    std::optional<QString> take(const QString &frame);

private:
    int m_expected = 0;
    QString m_pieces;
};

}
