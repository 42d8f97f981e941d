#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>

// A loopback relay between the app and a server that counts the bytes the server sends, as they
// arrive on the wire (frames, headers and all). It runs on a thread of its own, so that passing
// the bytes on costs the app's main thread, which the benchmarks time, nothing.
class CountingRelay
{
public:
    explicit CountingRelay(quint16 serverPort)
    {
        m_home->moveToThread(&m_thread);
        // Deletes the sockets on the relay's thread as it ends.
        QObject::connect(&m_thread, &QThread::finished, m_home, &QObject::deleteLater);
        m_thread.start();
        QMetaObject::invokeMethod(m_home, [this, serverPort] { listen(serverPort); }, Qt::BlockingQueuedConnection);
    }
    ~CountingRelay()
    {
        m_thread.quit();
        m_thread.wait();
    }

    // The loopback port the app connects to instead of the server's; 0 when none could be opened.
    quint16 port() const { return m_port; }
    // What the server has sent through the relay so far.
    qint64 bytesFromServer() const { return m_bytesFromServer; }

private:
    // On the relay's thread, as everything below.
    void listen(quint16 serverPort)
    {
        auto *listener = new QTcpServer(m_home);
        QObject::connect(listener, &QTcpServer::newConnection, listener, [this, listener, serverPort] {
            while (QTcpSocket *app = listener->nextPendingConnection())
                connectToServer(app, serverPort);
        });
        if (listener->listen(QHostAddress::LocalHost, 0))
            m_port = listener->serverPort();
    }

    void connectToServer(QTcpSocket *app, quint16 serverPort)
    {
        auto *server = new QTcpSocket(m_home);
        pass(app, server, nullptr);
        pass(server, app, &m_bytesFromServer);
        // What the app sends while this connection is being made waits in the socket's buffer.
        server->connectToHost(QHostAddress::LocalHost, serverPort);
    }

    static void pass(QTcpSocket *from, QTcpSocket *to, std::atomic<qint64> *count)
    {
        QObject::connect(from, &QTcpSocket::readyRead, to, [from, to, count] {
            const QByteArray bytes = from->readAll();
            if (count)
                *count += bytes.size();
            to->write(bytes);
        });
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }

    QThread m_thread;
    QObject *m_home = new QObject; // the parent of the relay's sockets, living on its thread
    quint16 m_port = 0;
    std::atomic<qint64> m_bytesFromServer = 0;
};
