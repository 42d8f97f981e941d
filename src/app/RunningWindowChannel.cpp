/*
 * Holds both ends of the hand-over between two starts of the window, which meet at the path that
 * socketPath() derives from the data directory. In the running window listen() opens the socket,
 * admit() checks each peer's user and answer() serves one request per connection from the event
 * loop. The second start uses askToRaise(), which blocks until the answer or the timeout.
 */
#include "RunningWindowChannel.h"

#include "SameUserPeer.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>

#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcChannel, "tachora.window")

const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");

// The user's runtime folder when only this user can make files in it: it exists, is a folder,
// belongs to the user and has mode 0700. Empty otherwise.
QString privateRuntimeFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    if (folder.isEmpty() || stat(folder.constData(), &status) != 0)
        return QString();
    // The mask 07777 takes in the setuid, setgid and sticky bits too, so 01700 does not pass as
    // 0700.
    const bool isPrivate = S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
    return isPrivate ? QString::fromLocal8Bit(folder) : QString();
}
}

RunningWindowChannel::RunningWindowChannel(const QString &dataDirectory) : m_path(socketPath(dataDirectory))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QLocalSocket *peer = m_server.nextPendingConnection())
            admit(peer);
    });
}

QString RunningWindowChannel::socketPath(const QString &dataDirectory)
{
    const QFileInfo folder(dataDirectory);
    // The canonical path resolves symbolic links, so two spellings of one directory lead to the
    // same socket. It is empty for a folder that does not exist, and the absolute path stands in.
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    // 32 hex digits keep the file name at 47 characters, since the system allows only a short path
    // for a local socket.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString runtime = privateRuntimeFolder();
    return QDir(runtime.isEmpty() ? path : runtime)
        .filePath(QStringLiteral("tachora-window-") + QString::fromLatin1(hash));
}

std::optional<QString> RunningWindowChannel::listen(std::function<void()> raise)
{
    // Set before listening, so no request can meet an empty function.
    m_raise = std::move(raise);
    // The caller holds the data directory's instance lock, so a socket left at this path
    // belongs to a window that is gone.
    QLocalServer::removeServer(m_path);
    if (!m_server.listen(m_path))
        return QStringLiteral("%1: %2").arg(m_path, m_server.errorString());
    return std::nullopt;
}

void RunningWindowChannel::admit(QLocalSocket *peer)
{
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    if (!SameUserPeer::isSameUser(peer->socketDescriptor())) {
        qCWarning(lcChannel) << "a process of another user asked this window to come to the front; refused";
        peer->abort();
        peer->deleteLater();
        return;
    }
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { answer(peer); });
}

void RunningWindowChannel::answer(QLocalSocket *peer)
{
    // The request may arrive in pieces. With up to 6 bytes and no line end yet, the next readyRead
    // tries again.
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
    // Closing this way still sends the answer that was just queued.
    peer->disconnectFromServer();
}

std::optional<QString> RunningWindowChannel::askToRaise(const QString &dataDirectory, int timeoutMs)
{
    // One deadline covers connecting, writing and reading: with 2000 ms, a connection that takes
    // 500 leaves 1500 for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    const QString path = socketPath(dataDirectory);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return QStringLiteral("no window listens at \"%1\" (%2)").arg(path, socket.errorString());
    if (!SameUserPeer::isSameUser(socket.socketDescriptor()))
        return QStringLiteral("the socket \"%1\" belongs to another user; nothing was handed over").arg(path);
    socket.write(kRequest);
    const QString noAnswer =
        QStringLiteral("the window at \"%1\" did not confirm within %2 s").arg(path).arg(timeoutMs / 1000.0);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return noAnswer;
    // Also ends with a failure when the window closes the connection without a full line.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return noAnswer;
    }
    if (socket.readLine() != kAnswer)
        return noAnswer;
    return std::nullopt;
}
