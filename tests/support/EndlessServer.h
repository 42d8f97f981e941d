#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <atomic>
#include <future>
#include <thread>

// A web server on loopback that answers its first request with a body that never ends, from a
// thread of its own, so it keeps sending while the test's main thread is busy; it counts the
// bytes the client took. `announcedLength` is sent as Content-Length when not negative.
class EndlessServer
{
public:
    explicit EndlessServer(qint64 announcedLength = -1)
    {
        std::promise<quint16> listening;
        m_port = 0;
        m_thread = std::thread([this, announcedLength, &listening] { serve(announcedLength, listening); });
        m_port = listening.get_future().get();
    }
    ~EndlessServer()
    {
        m_stop = true;
        m_thread.join();
    }

    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)); }
    bool answering() const { return m_sent > 0; }
    qint64 sent() const { return m_sent; }

private:
    void serve(qint64 announcedLength, std::promise<quint16> &listening)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        while (!m_stop && !server.waitForNewConnection(50)) {
        }
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        if (!socket || !socket->waitForReadyRead(5000))
            return;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n";
        if (announcedLength >= 0)
            head += "Content-Length: " + QByteArray::number(announcedLength) + "\r\n";
        socket->write(head + "\r\n");
        const QByteArray chunk(64 << 10, 'x');
        while (!m_stop && socket->state() == QAbstractSocket::ConnectedState) {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
            const qint64 before = socket->bytesToWrite();
            socket->waitForBytesWritten(50);
            m_sent += before - socket->bytesToWrite();
        }
    }

    quint16 m_port;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_sent = 0;
};
