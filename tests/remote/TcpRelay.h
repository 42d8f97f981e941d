#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback relay between the app and a server, to cut the network in the middle of a session:
// cut() drops every connection and refuses new ones until open() is called again. Runs on the
// test's event loop.
class TcpRelay
{
public:
    explicit TcpRelay(quint16 upstreamPort) : m_upstreamPort(upstreamPort)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection())
                relay(client);
        });
    }
    ~TcpRelay() { cut(); }

    bool open(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }
    void cut()
    {
        m_server.close();
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_sockets, {})) {
            if (socket) {
                socket->abort();
                socket->deleteLater();
            }
        }
    }

private:
    void relay(QTcpSocket *client)
    {
        auto *upstream = new QTcpSocket;
        m_sockets << client << upstream;
        const auto pipe = [](QTcpSocket *from, QTcpSocket *to) {
            QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
            QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
        };
        pipe(client, upstream);
        pipe(upstream, client);
        // What the client sends while the upstream connection is being made is buffered by it.
        upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }

    quint16 m_upstreamPort;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
};
