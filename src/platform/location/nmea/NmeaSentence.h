#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVarLengthArray>

// One NMEA 0183 sentence ("$GPRMC,...*hh"), its checksum verified, split into fields.
class NmeaSentence
{
public:
    enum class Framing {
        Valid,
        Blank,       // empty line or "#" comment, as logs carry in their header
        BadChecksum, // well formed, but the checksum does not match
        Corrupt      // not a sentence: no "$", no "*hh", or bytes a sentence cannot hold
    };
    struct Parsed;

    static Parsed parse(QByteArrayView line);
    // XOR of all bytes between "$" and "*".
    static quint8 checksum(QByteArrayView body);

    // "RMC" for "$GPRMC" or "$GNRMC", whatever the talker; empty for proprietary sentences.
    QByteArrayView type() const;
    // The i-th data field after the address (0-based); empty when the sentence is shorter.
    QByteArrayView field(int index) const;

private:
    QByteArrayView part(qsizetype index) const;

    QByteArray m_body;                       // between "$" and "*"
    QVarLengthArray<qsizetype, 24> m_commas; // positions of the field separators in m_body
};

struct NmeaSentence::Parsed
{
    Framing framing;
    NmeaSentence sentence;
};
