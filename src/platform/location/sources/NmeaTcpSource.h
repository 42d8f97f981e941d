#pragma once

#include "platform/location/sources/NmeaStreamSource.h"

#include <QTcpSocket>

// NMEA from a TCP server, such as gpsd's NMEA output or a receiver's network bridge. Connected
// only while the source runs.
class NmeaTcpSource : public NmeaStreamSource
{
    Q_OBJECT

public:
    NmeaTcpSource(QString description, QString host, quint16 port);

    void start() override;
    void stop() override;

private:
    void connectionLost();

    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    bool m_running = false;
};
