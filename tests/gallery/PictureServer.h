/*
 * Serves canned HTTP responses over a real loopback socket. The serve methods build the full
 * response ahead of time and store it by path; when a request arrives, the answer is looked up,
 * written and the connection closed. Sockets report through Qt's event loop, so the owning thread
 * must keep it running.
 */
#pragma once

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A web server on loopback for picture downloads: answers each path with its canned response
// and counts the requests it gets.
class PictureServer : public QObject
{
public:
    PictureServer()
    {
        // With no port given the system picks a free one, which url() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    void servePicture(const QString &path, const QImage &image)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        serve(path, "200 OK", {{"Content-Type", "image/png"}}, buffer.data());
    }

    void serveRedirect(const QString &path, const QUrl &target)
    {
        serve(path, "302 Found", {{"Location", target.toEncoded()}}, {});
    }

    // Content-Length comes from the body, so callers leave it out of the headers. Serving a path
    // again replaces its response.
    void serve(const QString &path, const QByteArray &status, const QList<std::pair<QByteArray, QByteArray>> &headers,
               const QByteArray &body)
    {
        QByteArray response = "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n";
        for (const auto &[name, value] : headers)
            response += name + ": " + value + "\r\n";
        m_responses.insert(path, response + "\r\n" + body);
    }

    int requests() const { return m_requests; }

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // "GET /a.png HTTP/1.1" split at blanks gives "/a.png" at index 1.
        const QByteArray path = request.split(' ').value(1);
        ++m_requests;
        socket->write(m_responses.value(QString::fromLatin1(path), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        // Qt sends the bytes still waiting before it closes the connection.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_responses;
    int m_requests = 0;
};
