#pragma once

#include "platform/location/sources/NmeaStreamSource.h"

#include <QTcpSocket>

// NMEA from a TCP server that sends plain NMEA on connect, such as a receiver's network bridge
// (gpsd speaks its own protocol: see GpsdSource). Connected only while the source runs.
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
