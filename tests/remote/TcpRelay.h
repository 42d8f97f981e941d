#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback relay between the app and a server, to cut the network in the middle of a session:
// cut() drops every connection and refuses new ones until open() is called again. hold() before
// a cut leaves writes in flight at it: what it holds back is never passed on, as if lost with the
// network. Runs on the test's event loop.
class TcpRelay
{
public:
    enum class Hold {
        Nothing,
        Answers,   // the server gets what the app sends; its answers stop here
        Everything // what the app sends stops here too
    };

    explicit TcpRelay(quint16 upstreamPort) : m_upstreamPort(upstreamPort)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection())
                relay(client);
        });
    }
    ~TcpRelay() { cut(); }

    bool open(quint16 port)
    {
        m_hold = Hold::Nothing;
        return m_server.listen(QHostAddress::LocalHost, port);
    }
    // Holds back `what` from now until the next cut.
    void hold(Hold what)
    {
        m_hold = what;
        m_requestBytesSinceHold = 0;
    }
    // Sends `bytes` to the app on every relayed connection, as if the server had sent them; meant
    // for a moment when the server sends nothing, so that they fall between its frames.
    void sendToApp(const QByteArray &bytes)
    {
        for (const QPointer<QTcpSocket> &client : std::as_const(m_clients)) {
            if (client)
                client->write(bytes);
        }
    }
    // What the app has sent since hold(), passed on or not.
    qint64 requestBytesSinceHold() const { return m_requestBytesSinceHold; }
    void cut()
    {
        m_server.close();
        m_clients.clear();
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
        m_clients << client;
        const auto pipe = [this](QTcpSocket *from, QTcpSocket *to, bool fromApp) {
            QObject::connect(from, &QTcpSocket::readyRead, to, [this, from, to, fromApp] {
                const QByteArray bytes = from->readAll();
                if (fromApp)
                    m_requestBytesSinceHold += bytes.size();
                if (!holds(fromApp))
                    to->write(bytes);
            });
            QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
        };
        pipe(client, upstream, true);
        pipe(upstream, client, false);
        // What the client sends while the upstream connection is being made is buffered by it.
        upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
    }

    bool holds(bool fromApp) const
    {
        return m_hold == Hold::Everything || (m_hold == Hold::Answers && !fromApp);
    }

    quint16 m_upstreamPort;
    Hold m_hold = Hold::Nothing;
    qint64 m_requestBytesSinceHold = 0;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QList<QPointer<QTcpSocket>> m_clients;
};
