#include "RunningWindowChannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>

namespace {
const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");
}

RunningWindowChannel::RunningWindowChannel(const QString &dataDirectory) : m_name(serverName(dataDirectory))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { answer(peer); });
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

QString RunningWindowChannel::serverName(const QString &dataDirectory)
{
    const QFileInfo folder(dataDirectory);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("tachora-window-") + QString::fromLatin1(hash);
}

std::optional<QString> RunningWindowChannel::listen(std::function<void()> raise)
{
    m_raise = std::move(raise);
    // The caller holds the data directory's instance lock, so a socket left under this name
    // belongs to a window that is gone.
    QLocalServer::removeServer(m_name);
    if (!m_server.listen(m_name))
        return m_server.errorString();
    return std::nullopt;
}

void RunningWindowChannel::answer(QLocalSocket *peer)
{
    if (!peer->canReadLine()) {
        // A request is one short line: a peer that sends more without ending it is cut off.
        if (peer->bytesAvailable() > kRequest.size())
            peer->disconnectFromServer();
        return;
    }
    if (peer->readLine() == kRequest) {
        m_raise();
        peer->write(kAnswer);
    }
    peer->disconnectFromServer();
}

bool RunningWindowChannel::askToRaise(const QString &dataDirectory, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName(dataDirectory));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kAnswer;
}
