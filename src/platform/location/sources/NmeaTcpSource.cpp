/*
 * Feeds whatever the socket receives to the NMEA decoder and treats a lost connection as the end
 * of the source, without reconnecting.
 */
#include "NmeaTcpSource.h"

NmeaTcpSource::NmeaTcpSource(QString description, QString host, quint16 port)
    : NmeaStreamSource(std::move(description)), m_host(std::move(host)), m_port(port)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { consume(m_socket.readAll()); });
    connect(&m_socket, &QTcpSocket::disconnected, this, &NmeaTcpSource::connectionLost);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &NmeaTcpSource::connectionLost);
}

void NmeaTcpSource::start()
{
    if (m_running || isFinished())
        return;
    m_running = true;
    m_socket.connectToHost(m_host, m_port);
}

void NmeaTcpSource::stop()
{
    // Cleared before abort(), which can emit disconnected() at once; connectionLost() then ignores
    // it.
    m_running = false;
    m_socket.abort();
}

void NmeaTcpSource::connectionLost()
{
    // One loss can raise both errorOccurred and disconnected; only the first ends the source.
    if (!m_running)
        return;
    m_running = false;
    // UnknownSocketError is also what a socket without an error reports.
    const bool closedByPeer = m_socket.error() == QAbstractSocket::RemoteHostClosedError
                           || m_socket.error() == QAbstractSocket::UnknownSocketError;
    const QString reason = closedByPeer ? QStringLiteral("the server closed the connection") : m_socket.errorString();
    // Bytes still buffered are decoded before the end.
    consume(m_socket.readAll());
    endOfStream(closedByPeer ? FixSourceEnd::Kind::Ended : FixSourceEnd::Kind::Failed, reason);
}
