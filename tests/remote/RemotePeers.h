#pragma once

#include "platform/foundation/DispatchQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// The remote backends' test peers, installed by the set-up script with npm into
// third_party/peers and started here on free loopback ports:
//   - firebase-server (an independent implementation of the database's websocket protocol, started
//     by peers/database-server.js), with the JavaScript client of the database for reading back
//     what our client wrote;
//   - the file store emulator of firebase-tools (peers/storage-emulator.js);
//   - the authentication emulator of firebase-tools (peers/auth-emulator.js), whose unsigned ID
//     tokens firebase-server, started without a secret, reads as it reads any token.
// Tests skip when node or the packages are missing.
namespace RemotePeers {

inline QString installDir() { return QStringLiteral(TACHORA_PEERS_DIR); }
inline QString scriptDir() { return QStringLiteral(TACHORA_PEER_SCRIPTS_DIR); }

inline QString node() { return QStandardPaths::findExecutable(QStringLiteral("node")); }

// Why the peer in `package` cannot run here, or empty when it can.
inline QString missing(const QString &package, const QString &module)
{
    if (node().isEmpty())
        return QStringLiteral("node is not installed");
    if (!QFileInfo::exists(installDir() + QLatin1Char('/') + package + QStringLiteral("/node_modules/") + module))
        return QStringLiteral("npm package %1 is not installed (run scripts/setup)").arg(module);
    return {};
}

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool waitForPort(quint16 port, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

inline void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

inline void useModules(QProcess &process, const QString &package)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), installDir() + QLatin1Char('/') + package + QStringLiteral("/node_modules"));
    process.setProcessEnvironment(environment);
}

// The bytes the file store serves at `url`, or empty when the download fails.
inline QByteArray fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    runMainQueueUntil([reply] { return reply->isFinished(); }, 30000);
    reply->deleteLater();
    return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
}
}

// firebase-server on a free loopback port; stopped when the object goes.
class DatabaseServerPeer
{
public:
    static QString missing() { return RemotePeers::missing(QStringLiteral("database"), QStringLiteral("firebase-server")); }

    ~DatabaseServerPeer() { stop(); }

    // Starts the server; `rulesFile` and `secret` load rules and enable signed tokens.
    bool start(const QString &rulesFile = {}, const QString &secret = {}, quint16 port = 0)
    {
        m_port = port ? port : RemotePeers::freePort();
        QStringList arguments{RemotePeers::scriptDir() + QStringLiteral("/database-server.js"),
                              QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-a"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("-n"), QStringLiteral("127.0.0.1:%1").arg(m_port)};
        if (!rulesFile.isEmpty())
            arguments << QStringLiteral("-r") << rulesFile;
        if (!secret.isEmpty())
            arguments << QStringLiteral("-s") << secret;
        RemotePeers::useModules(m_process, QStringLiteral("database"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(RemotePeers::node(), arguments);
        return m_process.waitForStarted() && RemotePeers::waitForPort(m_port) && m_process.state() == QProcess::Running;
    }

    void stop() { RemotePeers::stopProcess(m_process); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    quint16 port() const { return m_port; }
    // The address our client and the JavaScript client both take.
    QString url(quint16 port = 0) const { return QStringLiteral("http://127.0.0.1:%1?ns=tachora").arg(port ? port : m_port); }

    // The value at `path` as the database's JavaScript client reads it (null when missing),
    // signed in with `idToken` when given.
    QJsonValue readWithJavaScriptClient(const QString &path, quint16 port = 0, const QString &idToken = {}) const
    {
        QProcess reader;
        RemotePeers::useModules(reader, QStringLiteral("database"));
        QStringList arguments{RemotePeers::scriptDir() + QStringLiteral("/read-value.js"), url(port), path};
        if (!idToken.isEmpty())
            arguments << idToken;
        reader.start(RemotePeers::node(), arguments);
        if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
            qWarning("JavaScript read of %s failed: %s", qPrintable(path), reader.readAllStandardError().constData());
            return QJsonValue::Undefined;
        }
        const QJsonDocument document = QJsonDocument::fromJson("[" + reader.readAllStandardOutput() + "]");
        return document.array().at(0);
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

#define SKIP_WITHOUT_DATABASE_PEER()                                                     \
    do {                                                                                 \
        if (const QString reason = DatabaseServerPeer::missing(); !reason.isEmpty())    \
            QSKIP(qPrintable(reason));                                                   \
    } while (false)

// The file store emulator of firebase-tools on a free loopback port, with a blob folder of its
// own; stopped when the object goes.
class FileStorePeer
{
public:
    static QString missing() { return RemotePeers::missing(QStringLiteral("storage"), QStringLiteral("firebase-tools")); }

    ~FileStorePeer() { RemotePeers::stopProcess(m_process); }

    bool start()
    {
        m_port = RemotePeers::freePort();
        RemotePeers::useModules(m_process, QStringLiteral("storage"));
        QProcessEnvironment environment = m_process.processEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_blobs.path()); // the emulator keeps its blobs there
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(RemotePeers::node(), {RemotePeers::scriptDir() + QStringLiteral("/storage-emulator.js"),
                                              QString::number(m_port), QStringLiteral("demo-test")});
        return m_process.waitForStarted() && RemotePeers::waitForPort(m_port, 30000) && m_process.state() == QProcess::Running;
    }

    // The store address the app takes for this emulator's bucket.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/demo-test.appspot.com").arg(m_port); }

private:
    QTemporaryDir m_blobs;
    QProcess m_process;
    quint16 m_port = 0;
};

// The authentication emulator of firebase-tools on a free loopback port; stopped when the
// object goes. It takes any API key.
class AuthEmulatorPeer
{
public:
    static QString missing() { return FileStorePeer::missing(); }

    ~AuthEmulatorPeer() { RemotePeers::stopProcess(m_process); }

    bool start()
    {
        m_port = RemotePeers::freePort();
        RemotePeers::useModules(m_process, QStringLiteral("storage"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(RemotePeers::node(), {RemotePeers::scriptDir() + QStringLiteral("/auth-emulator.js"),
                                              QString::number(m_port), QStringLiteral("demo-test")});
        return m_process.waitForStarted() && RemotePeers::waitForPort(m_port, 60000) && m_process.state() == QProcess::Running;
    }

    // The address `--auth` takes for this emulator.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

#define SKIP_WITHOUT_AUTH_PEERS()                                                              \
    do {                                                                                       \
        SKIP_WITHOUT_DATABASE_PEER();                                                          \
        if (const QString reason = AuthEmulatorPeer::missing(); !reason.isEmpty())            \
            QSKIP(qPrintable(reason));                                                         \
    } while (false)
