#pragma once

#include <QMutex>
#include <QString>
#include <array>

// Keys for new children, made on the device: 20 characters, 8 encoding the time in milliseconds
// and 12 random ones, over an alphabet in ASCII order so that keys sort by creation time. Keys
// made in the same millisecond reuse the random part plus one, so one process's keys strictly
// increase. The same scheme as the hosted database's clients, so keys from both mix in order.
class PushIdGenerator
{
public:
    static PushIdGenerator &shared();

    QString next(qint64 millisecondsSinceEpoch);

private:
    static constexpr int kTimeChars = 8;
    static constexpr int kRandomChars = 12;

    void incrementRandomDigits();

    QMutex m_mutex;
    qint64 m_lastTime = -1;
    std::array<int, kRandomChars> m_randomDigits{};
};
